/*
 * Translates SDL scancodes to dik codes by table lookup. The pairs are written as a list, and the
 * compiler turns them into an array indexed by scancode, so DikFromScancode only checks the range
 * and reads one slot, with no set-up call needed. Scancodes name key positions rather than
 * letters, so the result does not follow the user's keyboard layout.
 */
#include "platform/sdl/KeyMap.h"

#include <SDL_scancode.h>

#include <array>

#include "platform/Input.h"

namespace kelvo::sdl {

namespace {

// Two scancodes may share one dik, as the two backslash entries do. A scancode should stand in the
// list only once: of two pairs for it, the later would silently win in MakeTable.
struct Pair {
    SDL_Scancode sdl;
    int dik;
};

// Laid out by keyboard rows; the formatter would put one entry a line.
// clang-format off
constexpr Pair kPairs[] = {
    {SDL_SCANCODE_ESCAPE, dik::ESCAPE},
    {SDL_SCANCODE_1, dik::KEY_1}, {SDL_SCANCODE_2, dik::KEY_2}, {SDL_SCANCODE_3, dik::KEY_3},
    {SDL_SCANCODE_4, dik::KEY_4}, {SDL_SCANCODE_5, dik::KEY_5},
    {SDL_SCANCODE_6, dik::KEY_6}, {SDL_SCANCODE_7, dik::KEY_7}, {SDL_SCANCODE_8, dik::KEY_8},
    {SDL_SCANCODE_9, dik::KEY_9}, {SDL_SCANCODE_0, dik::KEY_0},
    {SDL_SCANCODE_MINUS, dik::MINUS}, {SDL_SCANCODE_EQUALS, dik::EQUALS}, {SDL_SCANCODE_BACKSPACE, dik::BACK},
    {SDL_SCANCODE_TAB, dik::TAB},
    {SDL_SCANCODE_Q, dik::Q}, {SDL_SCANCODE_W, dik::W}, {SDL_SCANCODE_E, dik::E}, {SDL_SCANCODE_R, dik::R},
    {SDL_SCANCODE_T, dik::T},
    {SDL_SCANCODE_Y, dik::Y}, {SDL_SCANCODE_U, dik::U}, {SDL_SCANCODE_I, dik::I}, {SDL_SCANCODE_O, dik::O},
    {SDL_SCANCODE_P, dik::P},
    {SDL_SCANCODE_LEFTBRACKET, dik::LBRACKET}, {SDL_SCANCODE_RIGHTBRACKET, dik::RBRACKET},
    {SDL_SCANCODE_RETURN, dik::RETURN},
    {SDL_SCANCODE_LCTRL, dik::LCONTROL},
    {SDL_SCANCODE_A, dik::A}, {SDL_SCANCODE_S, dik::S}, {SDL_SCANCODE_D, dik::D}, {SDL_SCANCODE_F, dik::F},
    {SDL_SCANCODE_G, dik::G},
    {SDL_SCANCODE_H, dik::H}, {SDL_SCANCODE_J, dik::J}, {SDL_SCANCODE_K, dik::K}, {SDL_SCANCODE_L, dik::L},
    {SDL_SCANCODE_SEMICOLON, dik::SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, dik::APOSTROPHE},
    {SDL_SCANCODE_GRAVE, dik::GRAVE},
    {SDL_SCANCODE_LSHIFT, dik::LSHIFT}, {SDL_SCANCODE_BACKSLASH, dik::BACKSLASH},
    // The ISO key beside Return sits where the backslash key is on a US board.
    {SDL_SCANCODE_NONUSHASH, dik::BACKSLASH},
    {SDL_SCANCODE_Z, dik::Z}, {SDL_SCANCODE_X, dik::X}, {SDL_SCANCODE_C, dik::C}, {SDL_SCANCODE_V, dik::V},
    {SDL_SCANCODE_B, dik::B},
    {SDL_SCANCODE_N, dik::N}, {SDL_SCANCODE_M, dik::M},
    {SDL_SCANCODE_COMMA, dik::COMMA}, {SDL_SCANCODE_PERIOD, dik::PERIOD}, {SDL_SCANCODE_SLASH, dik::SLASH},
    {SDL_SCANCODE_RSHIFT, dik::RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, dik::MULTIPLY}, {SDL_SCANCODE_LALT, dik::LMENU}, {SDL_SCANCODE_SPACE, dik::SPACE},
    {SDL_SCANCODE_CAPSLOCK, dik::CAPITAL},
    {SDL_SCANCODE_F1, dik::F1}, {SDL_SCANCODE_F2, dik::F2}, {SDL_SCANCODE_F3, dik::F3}, {SDL_SCANCODE_F4, dik::F4},
    {SDL_SCANCODE_F5, dik::F5}, {SDL_SCANCODE_F6, dik::F6}, {SDL_SCANCODE_F7, dik::F7}, {SDL_SCANCODE_F8, dik::F8},
    {SDL_SCANCODE_F9, dik::F9}, {SDL_SCANCODE_F10, dik::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, dik::NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, dik::SCROLL},
    {SDL_SCANCODE_KP_7, dik::NUMPAD7}, {SDL_SCANCODE_KP_8, dik::NUMPAD8}, {SDL_SCANCODE_KP_9, dik::NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, dik::SUBTRACT},
    {SDL_SCANCODE_KP_4, dik::NUMPAD4}, {SDL_SCANCODE_KP_5, dik::NUMPAD5}, {SDL_SCANCODE_KP_6, dik::NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, dik::ADD},
    {SDL_SCANCODE_KP_1, dik::NUMPAD1}, {SDL_SCANCODE_KP_2, dik::NUMPAD2}, {SDL_SCANCODE_KP_3, dik::NUMPAD3},
    {SDL_SCANCODE_KP_0, dik::NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, dik::DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, dik::OEM_102},
    {SDL_SCANCODE_F11, dik::F11}, {SDL_SCANCODE_F12, dik::F12},
    {SDL_SCANCODE_KP_ENTER, dik::NUMPADENTER}, {SDL_SCANCODE_RCTRL, dik::RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, dik::DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, dik::SYSRQ}, {SDL_SCANCODE_RALT, dik::RMENU}, {SDL_SCANCODE_PAUSE, dik::PAUSE},
    {SDL_SCANCODE_HOME, dik::HOME}, {SDL_SCANCODE_UP, dik::UP}, {SDL_SCANCODE_PAGEUP, dik::PRIOR},
    {SDL_SCANCODE_LEFT, dik::LEFT}, {SDL_SCANCODE_RIGHT, dik::RIGHT},
    {SDL_SCANCODE_END, dik::END}, {SDL_SCANCODE_DOWN, dik::DOWN}, {SDL_SCANCODE_PAGEDOWN, dik::NEXT},
    {SDL_SCANCODE_INSERT, dik::INSERT}, {SDL_SCANCODE_DELETE, dik::DELETE},
    {SDL_SCANCODE_LGUI, dik::LWIN}, {SDL_SCANCODE_RGUI, dik::RWIN}, {SDL_SCANCODE_APPLICATION, dik::APPS},
};
// clang-format on

constexpr std::array<unsigned char, SDL_NUM_SCANCODES> MakeTable() {
    // Starts as all zeros, so a key without a pair answers 0.
    std::array<unsigned char, SDL_NUM_SCANCODES> t{};
    // The cast keeps only the low 8 bits, so a dik must lie in 0 to 255; a larger one would be cut
    // without an error. A scancode past the end of the array would stop the build, as this runs in
    // the compiler.
    for (const Pair& p : kPairs) t[static_cast<size_t>(p.sdl)] = static_cast<unsigned char>(p.dik);
    return t;
}

// Being constexpr, the table is complete before any code runs, static initialisers included.
constexpr auto kTable = MakeTable();

}  // namespace

// 0 means no key, both for a scancode out of range and for one that has no pair, so callers cannot
// tell these apart.
int DikFromScancode(int sdlScancode) {
    // The check comes before the cast because a negative number would turn into a huge index.
    // SDL_NUM_SCANCODES itself is one past the last slot and is refused too.
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return kTable[static_cast<size_t>(sdlScancode)];
}

}  // namespace kelvo::sdl

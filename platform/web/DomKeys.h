// The browser's keys in DirectInput key codes. KeyboardEvent.code names the
// key's place on the keyboard, whatever the layout, as a scan code does, so
// each name maps to the code of the key in that place; the table is the
// desktop's scan-code table spelt with the browser's names.
#pragma once

#include <cstring>

#include "platform/Input.h"

namespace kelvo::web {

struct DomKey {
    const char* code;
    int dik;
};

// Laid out by keyboard rows; the formatter would put one entry a line.
// clang-format off
inline constexpr DomKey kDomKeys[] = {
    {"Escape", dik::ESCAPE}, {"Digit1", dik::KEY_1}, {"Digit2", dik::KEY_2}, {"Digit3", dik::KEY_3},
    {"Digit4", dik::KEY_4}, {"Digit5", dik::KEY_5}, {"Digit6", dik::KEY_6}, {"Digit7", dik::KEY_7},
    {"Digit8", dik::KEY_8}, {"Digit9", dik::KEY_9}, {"Digit0", dik::KEY_0}, {"Minus", dik::MINUS},
    {"Equal", dik::EQUALS}, {"Backspace", dik::BACK}, {"Tab", dik::TAB}, {"KeyQ", dik::Q}, {"KeyW", dik::W},
    {"KeyE", dik::E}, {"KeyR", dik::R}, {"KeyT", dik::T}, {"KeyY", dik::Y}, {"KeyU", dik::U}, {"KeyI", dik::I},
    {"KeyO", dik::O}, {"KeyP", dik::P}, {"BracketLeft", dik::LBRACKET}, {"BracketRight", dik::RBRACKET},
    {"Enter", dik::RETURN}, {"ControlLeft", dik::LCONTROL}, {"KeyA", dik::A}, {"KeyS", dik::S}, {"KeyD", dik::D},
    {"KeyF", dik::F}, {"KeyG", dik::G}, {"KeyH", dik::H}, {"KeyJ", dik::J}, {"KeyK", dik::K}, {"KeyL", dik::L},
    {"Semicolon", dik::SEMICOLON}, {"Quote", dik::APOSTROPHE}, {"Backquote", dik::GRAVE}, {"ShiftLeft", dik::LSHIFT},
    {"Backslash", dik::BACKSLASH}, {"KeyZ", dik::Z}, {"KeyX", dik::X}, {"KeyC", dik::C}, {"KeyV", dik::V},
    {"KeyB", dik::B}, {"KeyN", dik::N}, {"KeyM", dik::M}, {"Comma", dik::COMMA}, {"Period", dik::PERIOD},
    {"Slash", dik::SLASH}, {"ShiftRight", dik::RSHIFT}, {"NumpadMultiply", dik::MULTIPLY}, {"AltLeft", dik::LMENU},
    {"Space", dik::SPACE}, {"CapsLock", dik::CAPITAL}, {"F1", dik::F1}, {"F2", dik::F2}, {"F3", dik::F3},
    {"F4", dik::F4}, {"F5", dik::F5}, {"F6", dik::F6}, {"F7", dik::F7}, {"F8", dik::F8}, {"F9", dik::F9},
    {"F10", dik::F10}, {"NumLock", dik::NUMLOCK}, {"ScrollLock", dik::SCROLL}, {"Numpad7", dik::NUMPAD7},
    {"Numpad8", dik::NUMPAD8}, {"Numpad9", dik::NUMPAD9}, {"NumpadSubtract", dik::SUBTRACT}, {"Numpad4", dik::NUMPAD4},
    {"Numpad5", dik::NUMPAD5}, {"Numpad6", dik::NUMPAD6}, {"NumpadAdd", dik::ADD}, {"Numpad1", dik::NUMPAD1},
    {"Numpad2", dik::NUMPAD2}, {"Numpad3", dik::NUMPAD3}, {"Numpad0", dik::NUMPAD0}, {"NumpadDecimal", dik::DECIMAL},
    {"IntlBackslash", dik::OEM_102}, {"F11", dik::F11}, {"F12", dik::F12}, {"NumpadEnter", dik::NUMPADENTER},
    {"ControlRight", dik::RCONTROL}, {"NumpadDivide", dik::DIVIDE}, {"PrintScreen", dik::SYSRQ},
    {"AltRight", dik::RMENU}, {"Pause", dik::PAUSE}, {"Home", dik::HOME}, {"ArrowUp", dik::UP}, {"PageUp", dik::PRIOR},
    {"ArrowLeft", dik::LEFT}, {"ArrowRight", dik::RIGHT}, {"End", dik::END}, {"ArrowDown", dik::DOWN},
    {"PageDown", dik::NEXT}, {"Insert", dik::INSERT}, {"Delete", dik::DELETE}, {"MetaLeft", dik::LWIN},
    {"MetaRight", dik::RWIN}, {"ContextMenu", dik::APPS},
};
// clang-format on

// 0 for a key the game has no code for.
inline int DikFromDomCode(const char* code) {
    for (const DomKey& k : kDomKeys) {
        if (std::strcmp(k.code, code) == 0) return k.dik;
    }
    return 0;
}

}  // namespace kelvo::web

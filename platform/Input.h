// Keyboard and mouse. The keyboard is a 256-byte snapshot in DirectInput key
// codes, the PC scan-code numbers the game was written against; the mouse is
// relative motion since the last read plus button bytes.
#pragma once

#include <array>
#include <cstdint>

namespace kelvo {

using KeySnapshot = std::array<uint8_t, 256>;

// The byte of a key or a mouse button that is down.
constexpr uint8_t kKeyDown = 0x80;

// The DirectInput key codes, under DirectInput's own names; the digits of
// the top row are KEY_1 to KEY_0. Every back end and the game use these.
namespace dik {
constexpr int32_t ESCAPE = 1, KEY_1 = 2, KEY_2 = 3, KEY_3 = 4, KEY_4 = 5, KEY_5 = 6, KEY_6 = 7, KEY_7 = 8, KEY_8 = 9,
                  KEY_9 = 10, KEY_0 = 11, MINUS = 12, EQUALS = 13, BACK = 14, TAB = 15;
constexpr int32_t Q = 16, W = 17, E = 18, R = 19, T = 20, Y = 21, U = 22, I = 23, O = 24, P = 25, LBRACKET = 26,
                  RBRACKET = 27, RETURN = 28, LCONTROL = 29;
constexpr int32_t A = 30, S = 31, D = 32, F = 33, G = 34, H = 35, J = 36, K = 37, L = 38, SEMICOLON = 39,
                  APOSTROPHE = 40, GRAVE = 41, LSHIFT = 42, BACKSLASH = 43;
constexpr int32_t Z = 44, X = 45, C = 46, V = 47, B = 48, N = 49, M = 50, COMMA = 51, PERIOD = 52, SLASH = 53,
                  RSHIFT = 54, MULTIPLY = 55, LMENU = 56, SPACE = 57, CAPITAL = 58;
constexpr int32_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68,
                  NUMLOCK = 69, SCROLL = 70;
constexpr int32_t NUMPAD7 = 71, NUMPAD8 = 72, NUMPAD9 = 73, SUBTRACT = 74, NUMPAD4 = 75, NUMPAD5 = 76, NUMPAD6 = 77,
                  ADD = 78, NUMPAD1 = 79, NUMPAD2 = 80, NUMPAD3 = 81, NUMPAD0 = 82, DECIMAL = 83;
// The key between left Shift and Z on ISO boards.
constexpr int32_t OEM_102 = 86, F11 = 87, F12 = 88;
constexpr int32_t NUMPADENTER = 156, RCONTROL = 157, DIVIDE = 181, SYSRQ = 183, RMENU = 184, PAUSE = 197;
constexpr int32_t HOME = 199, UP = 200, PRIOR = 201, LEFT = 203, RIGHT = 205, END = 207, DOWN = 208, NEXT = 209,
                  INSERT = 210, DELETE = 211, LWIN = 219, RWIN = 220, APPS = 221;
}  // namespace dik

// A game controller's own buttons, beside the keys they also press (the
// arrows, Space, Return): bytes of the snapshot above every key code a
// keyboard gives (the engine copies keys up to 211 only, keyboards reach
// 221). The screens that read a controller as such read these: the start
// and high-score screens, and the name entry's letter picking. Demos keep
// them as they keep the keys.
namespace pad {
constexpr int32_t SOUTH = 240, EAST = 241, WEST = 242, NORTH = 243, START = 244;
constexpr int32_t UP = 245, DOWN = 246, LEFT = 247, RIGHT = 248;
constexpr int32_t kFirst = SOUTH, kLast = RIGHT;
}  // namespace pad

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool Acquire() = 0;
    // Fills the snapshot: non-zero for every key down now. Throws GameFailure
    // when the device cannot be read.
    virtual void ReadState(KeySnapshot& keys) = 0;
    virtual void Unacquire() = 0;
};

// The game's pointer moves this many pixels for one count of the mouse's
// motion (GeInput's MOUSE_SPEED).
constexpr int32_t kPointerPixelsPerCount = 2;

struct MouseState {
    int32_t dx = 0, dy = 0, wheel = 0;
    std::array<uint8_t, 4> buttons{};
    bool operator==(const MouseState&) const = default;
};

enum class MouseButton { Left, Right };

class Mouse {
public:
    virtual ~Mouse() = default;
    virtual bool Acquire() = 0;
    // Movement since the previous read and the buttons down now.
    virtual MouseState ReadState() = 0;
    // True when the button is down now or was pressed since the previous
    // query of that button.
    virtual bool AsyncButton(MouseButton b) = 0;
    virtual void Unacquire() = 0;
    // Whether the screen shown reads the mouse (the start and high-score
    // screens), which then draw a pointer of their own.
    virtual void SetInUse(bool inUse) = 0;
};

}  // namespace kelvo

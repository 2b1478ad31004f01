// Keyboard and mouse. The keyboard is a 256-byte snapshot in DirectInput key
// codes (Escape 1, Return 28, Space 57, Up 200, Left 203, Right 205, Down 208);
// the mouse is relative motion since the last read plus button bytes.
#pragma once

#include <array>
#include <cstdint>

namespace kelvo {

using KeySnapshot = std::array<uint8_t, 256>;

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool Acquire() = 0;
    // Fills the snapshot: non-zero for every key down now. Throws GameFailure
    // when the device cannot be read.
    virtual void ReadState(KeySnapshot& keys) = 0;
    virtual void Unacquire() = 0;
};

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
    // Whether the screen shown reads the mouse; in a window the pointer is
    // held only while it does (PointerHold).
    virtual void SetInUse(bool inUse) = 0;
};

}  // namespace kelvo

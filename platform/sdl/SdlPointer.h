// The pointer over the game's window: held (SDL's relative mode, which hides
// and confines it) as PointerHold decides, and the button presses and wheel
// turns the event queue saw since the game last asked.
//
// Switching away must not end or break the game, so losing the focus only
// lets the pointer go; it is taken again when the window comes back. In a
// window the pointer is held only on the screens that read the mouse, and the
// click that takes it again only takes it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/PointerHold.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class SdlPointer {
public:
    explicit SdlPointer(const SdlWindow& window) : window_(window) {}

    // The mouse's side.
    void Acquire();
    void Unacquire();
    void SetInUse(bool inUse);
    bool Held() const { return hold_.Held(); }
    // The buttons down, without the one that took the pointer until it is let go.
    Uint32 Unswallowed(Uint32 buttons);
    // True once per press of the button (0 left, 1 right) since the last call.
    bool TakePress(int button);
    int32_t TakeWheel();

    // The event queue's side.
    void FocusChanged(bool gained);
    // After Alt+Enter.
    void WindowModeChanged();
    // A button pressed over the window (SDL reports no others).
    void ButtonDown(Uint8 button);
    void Wheel(int32_t steps) { wheel_ += steps; }

private:
    // Relative mode follows the hold.
    void Apply();

    const SdlWindow& window_;
    PointerHold hold_;
    bool applied_ = false;
    Uint32 swallowed_ = 0;
    bool pressed_[2] = {false, false};
    int32_t wheel_ = 0;
};

}  // namespace kelvo::sdl

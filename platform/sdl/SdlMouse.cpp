#include "platform/sdl/SdlMouse.h"

#include <SDL.h>

#include "base/Failure.h"
#include "platform/Input.h"

namespace kelvo::sdl {

bool SdlMouse::Acquire() {
    acquired_ = true;
    pointer_.Acquire();
    return true;
}

MouseState SdlMouse::ReadState() {
    if (!acquired_) throw GameFailure("mouse read failed: the mouse is not acquired");
    events_.Drain();
    MouseState s;
    int x = 0, y = 0;
    const Uint32 buttons = pointer_.Unswallowed(SDL_GetRelativeMouseState(&x, &y));
    const int32_t wheel = pointer_.TakeWheel();
    // Movement and buttons while the pointer is not held belong to the desktop.
    if (!pointer_.Held()) return s;
    s.dx = x;
    s.dy = y;
    s.wheel = wheel;
    s.buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? kKeyDown : 0;
    s.buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? kKeyDown : 0;
    s.buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? kKeyDown : 0;
    return s;
}

bool SdlMouse::AsyncButton(MouseButton b) {
    events_.Drain();
    const int i = b == MouseButton::Left ? 0 : 1;
    const Uint32 mask = SDL_BUTTON(b == MouseButton::Left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT);
    const bool down = (pointer_.Unswallowed(SDL_GetMouseState(nullptr, nullptr)) & mask) != 0;
    const bool pressed = pointer_.TakePress(i);
    // The click that brings the window to the front only brings it there.
    if (acquired_ && !pointer_.Held()) return false;
    return down || pressed;
}

void SdlMouse::Unacquire() {
    acquired_ = false;
    pointer_.Unacquire();
}

}  // namespace kelvo::sdl

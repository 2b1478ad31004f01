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
    const Counts motion = pointer_.TakeMotion();
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const int32_t wheel = pointer_.TakeWheel();
    // The motion is the game's pointer's own, to the edge where the system
    // pointer left a window too; buttons the game does not have belong to
    // the desktop.
    s.dx = motion.dx;
    s.dy = motion.dy;
    if (!pointer_.Game()) return s;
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
    const bool down = (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
    const bool pressed = pointer_.TakePress(i);
    // A full-screen game away from the front, or a window with the pointer
    // off it, hears none of the desktop's clicks.
    if (acquired_ && !pointer_.Game()) return false;
    return down || pressed;
}

void SdlMouse::Unacquire() {
    acquired_ = false;
    pointer_.Unacquire();
}

}  // namespace kelvo::sdl

/*
 * Passes focus, window mode and use on to the hold, then has Apply switch SDL's relative mode when
 * the hold's answer changes. Presses and wheel steps gather until a Take call reads and clears
 * them.
 */
#include "platform/sdl/SdlPointer.h"

#include "platform/sdl/X11Watch.h"

namespace kelvo::sdl {

void SdlPointer::Acquire() {
    hold_.Focus(window_.HasFocus());
    hold_.Windowed(!window_.Fullscreen());
    hold_.Acquire();
    Apply();
}

void SdlPointer::Unacquire() {
    hold_.Unacquire();
    Apply();
}

void SdlPointer::SetInUse(bool inUse) {
    hold_.InUse(inUse);
    Apply();
}

Uint32 SdlPointer::Unswallowed(Uint32 buttons) {
    // A bit stays swallowed only while its button is down: with 1 swallowed, buttons 5 returns 4,
    // and a later 0 clears it.
    swallowed_ &= buttons;
    return buttons & ~swallowed_;
}

bool SdlPointer::TakePress(int button) {
    const bool p = pressed_[button];
    pressed_[button] = false;
    return p;
}

int32_t SdlPointer::TakeWheel() {
    const int32_t w = wheel_;
    wheel_ = 0;
    return w;
}

void SdlPointer::FocusChanged(bool gained) {
    hold_.Focus(gained);
    Apply();
}

void SdlPointer::WindowModeChanged() {
    hold_.Windowed(!window_.Fullscreen());
    Apply();
}

void SdlPointer::ButtonDown(Uint8 button) {
    // The click that takes the pointer again in a window only takes it: the
    // game does not see it.
    if (hold_.Click()) {
        Apply();
        // SDL_BUTTON shifts 1 by button - 1, so only 1 to 32 fit the mask.
        if (button >= 1 && button <= 32) swallowed_ |= SDL_BUTTON(button);
        return;
    }
    if (button == SDL_BUTTON_LEFT) pressed_[0] = true;
    if (button == SDL_BUTTON_RIGHT) pressed_[1] = true;
}

void SdlPointer::Apply() {
    const bool on = hold_.Held();
    if (on == applied_) return;
    applied_ = on;
    if (x11::Lost()) return;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    SDL_GetRelativeMouseState(nullptr, nullptr);  // forget motion from before
    // Presses from before the switch are dropped too; wheel steps stay.
    pressed_[0] = pressed_[1] = false;
}

}  // namespace kelvo::sdl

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
    inUse_ = inUse;
    Apply();
}

Counts SdlPointer::TakeMotion() {
    int x = 0, y = 0;
    // Read in every mode, so that motion from before a switch never counts.
    SDL_GetRelativeMouseState(&x, &y);
    if (hold_.Windowed()) {
        if (!moved_) return {};
        moved_ = false;
        Rect shown;
        if (!window_.PictureInWindow(shown)) return {};
        return follower_.Under({seenX_, seenY_}, shown);
    }
    if (!hold_.Held()) return {};
    follower_.Gave(x, y);
    return {x, y};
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
    // The system pointer comes out of full screen where the game's is, so
    // that the game's does not jump at the first motion.
    Rect shown;
    if (hold_.Windowed() && !x11::Lost() && window_.PictureInWindow(shown)) {
        const Position to = follower_.InWindow(shown);
        SDL_WarpMouseInWindow(window_.Window(), to.x, to.y);
        seenX_ = to.x;
        seenY_ = to.y;
        moved_ = false;
    }
}

void SdlPointer::ButtonDown(Uint8 button) {
    // SDL reports only the presses over the window.
    if (hold_.Windowed()) over_ = true;
    if (!Game()) return;
    if (button == SDL_BUTTON_LEFT) pressed_[0] = true;
    if (button == SDL_BUTTON_RIGHT) pressed_[1] = true;
}

void SdlPointer::Moved(int32_t x, int32_t y) {
    if (!hold_.Windowed()) return;
    over_ = true;
    if (x == seenX_ && y == seenY_) return;
    seenX_ = x;
    seenY_ = y;
    moved_ = true;
}

void SdlPointer::Left() {
    // SDL has reported where the pointer crossed the edge, as a motion kept
    // inside the window: the game's pointer waits there.
    over_ = false;
}

void SdlPointer::Apply() {
    if (x11::Lost()) return;
    // The game's own pointer stands in for the system's over the window.
    const int cursor = hold_.Windowed() && inUse_ ? SDL_DISABLE : SDL_ENABLE;
    if (cursor != cursorShown_) {
        SDL_ShowCursor(cursor);
        cursorShown_ = cursor;
    }
    const bool on = hold_.Held();
    if (on == applied_) return;
    applied_ = on;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    SDL_GetRelativeMouseState(nullptr, nullptr);  // forget motion from before
    pressed_[0] = pressed_[1] = false;
}

}  // namespace kelvo::sdl

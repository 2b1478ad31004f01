// The pointer over the game's window. Full screen holds it (SDL's relative
// mode, which hides and confines it) as PointerHold decides, and the game
// reads the device's motion. A window never holds it: the game's pointer
// follows the system pointer while it is over the window, at the picture
// pixel under it, and stops at the picture's edge where it leaves; the
// system's own pointer is hidden over the window while a screen draws the
// game's. Also the button presses and wheel turns the event queue saw since
// the game last asked.
//
// Switching away must not end or break the game, so losing the focus only
// lets the pointer go; full screen takes it again when the window comes back.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/PointerFollower.h"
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
    // Whether motion and clicks now are the game's: held, or in a window
    // with the pointer over it.
    bool Game() const { return hold_.Windowed() ? over_ : hold_.Held(); }
    // The counts the game's pointer moves by since the last read: the
    // device's motion while held, the way to the system pointer in a window.
    Counts TakeMotion();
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
    // The system pointer moved to (x, y) of the window, in its points.
    void Moved(int32_t x, int32_t y);
    void Entered() { over_ = true; }
    void Left();

private:
    // Relative mode and the system pointer's visibility follow the hold.
    void Apply();

    const SdlWindow& window_;
    PointerHold hold_;
    PointerFollower follower_;
    bool applied_ = false;
    bool inUse_ = true;
    int cursorShown_ = -1;  // SDL_ShowCursor as set last
    bool pressed_[2] = {false, false};
    int32_t wheel_ = 0;
    // In a window: where the system pointer was last seen, and whether that
    // changed since the game last read the mouse.
    bool over_ = false;
    int32_t seenX_ = 0, seenY_ = 0;
    bool moved_ = false;
};

}  // namespace kelvo::sdl

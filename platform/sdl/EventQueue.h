// SDL has one event queue for the whole process. Everything that takes
// events off it goes through here, so an event seen while polling for a
// mouse button (a close request, say) is not lost to the message pump; each
// event goes to the part of the back end it concerns.
#pragma once

#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class EventQueue {
public:
    EventQueue(SdlWindow& window, SdlPointer& pointer, SdlControllers& controllers)
        : window_(window), pointer_(pointer), controllers_(controllers) {}

    void Drain();
    bool QuitRequested() const { return quit_; }
    // The Return of an Alt+Enter switches the screen; the game must not see
    // it as its own Return (which would pause the game) while it is held.
    bool SwallowingReturn() const { return swallowReturn_; }
    void ReturnReleased() { swallowReturn_ = false; }

private:
    SdlWindow& window_;
    SdlPointer& pointer_;
    SdlControllers& controllers_;
    bool quit_ = false;
    bool swallowReturn_ = false;
};

}  // namespace kelvo::sdl

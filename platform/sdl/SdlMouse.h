// The game's mouse on the pointer over its window (SdlPointer): full screen,
// the device's motion and buttons while it is held; in a window, the way to
// the system pointer and the buttons pressed over the window.
#pragma once

#include "platform/Input.h"
#include "platform/sdl/EventQueue.h"
#include "platform/sdl/SdlPointer.h"

namespace kelvo::sdl {

class SdlMouse : public Mouse {
public:
    SdlMouse(EventQueue& events, SdlPointer& pointer) : events_(events), pointer_(pointer) {}

    bool Acquire() override;
    MouseState ReadState() override;
    bool AsyncButton(MouseButton b) override;
    void Unacquire() override;
    void SetInUse(bool inUse) override { pointer_.SetInUse(inUse); }

private:
    EventQueue& events_;
    SdlPointer& pointer_;
    bool acquired_ = false;
};

}  // namespace kelvo::sdl

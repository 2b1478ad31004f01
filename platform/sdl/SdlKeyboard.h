// The keyboard snapshot: SDL's key state in DirectInput codes, with the keys
// that game controllers hold added.
#pragma once

#include "platform/Input.h"
#include "platform/sdl/EventQueue.h"
#include "platform/sdl/SdlControllers.h"

namespace kelvo::sdl {

class SdlKeyboard : public Keyboard {
public:
    SdlKeyboard(EventQueue& events, SdlControllers& controllers) : events_(events), controllers_(controllers) {}

    bool Acquire() override {
        acquired_ = true;
        return true;
    }
    void ReadState(KeySnapshot& keys) override;
    void Unacquire() override { acquired_ = false; }

private:
    EventQueue& events_;
    SdlControllers& controllers_;
    bool acquired_ = false;
};

}  // namespace kelvo::sdl

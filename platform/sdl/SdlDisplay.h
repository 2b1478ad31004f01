// The display the game sees: the window, and the pump that takes the events
// off SDL's queue between frames.
#pragma once

#include "platform/Display.h"
#include "platform/sdl/EventQueue.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class SdlDisplay : public Display {
public:
    SdlDisplay(SdlWindow& window, EventQueue& events) : window_(window), events_(events) {}

    bool Open(int32_t w, int32_t h, int32_t bpp) override { return window_.Open(w, h, bpp); }
    bool IsOpen() const override { return window_.IsOpen(); }
    Surface& BackBuffer() override { return window_.BackBuffer(); }
    void Flip() override { window_.Flip(); }
    void Close() override { window_.Close(); }
    bool PumpEvents() override;

private:
    SdlWindow& window_;
    EventQueue& events_;
};

}  // namespace kelvo::sdl

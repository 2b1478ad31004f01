// The display the game sees: the window, and the pump that takes the events
// off SDL's queue between frames and gives back the chunks of sounds that
// have finished.
#pragma once

#include "platform/Display.h"
#include "platform/sdl/EventQueue.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class SdlDisplay : public Display {
public:
    // audio: null when the game plays without a sound device.
    SdlDisplay(SdlWindow& window, EventQueue& events, SdlAudio* audio)
        : window_(window), events_(events), audio_(audio) {}

    bool Open(int32_t w, int32_t h, int32_t bpp) override { return window_.Open(w, h, bpp); }
    bool IsOpen() const override { return window_.IsOpen(); }
    Surface& BackBuffer() override { return window_.BackBuffer(); }
    void Flip() override { window_.Flip(); }
    void Close() override { window_.Close(); }
    bool PumpEvents() override;

private:
    SdlWindow& window_;
    EventQueue& events_;
    SdlAudio* audio_;
};

}  // namespace kelvo::sdl

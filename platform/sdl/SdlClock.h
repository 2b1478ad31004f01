// The machine's clocks: the time of day the game reads as Timer, the
// milliseconds since SDL started, and the game's sleep, which goes through
// the window's frame pacing.
#pragma once

#include <SDL.h>

#include "platform/Clock.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class SdlClock : public Clock {
public:
    explicit SdlClock(SdlWindow& window);

    // Counts on from the start's time of day, so it keeps rising past midnight.
    float Timer() override;
    int32_t TickCount() override { return static_cast<int32_t>(SDL_GetTicks()); }
    void Sleep(int32_t ms) override { window_.Sleep(ms); }

private:
    SdlWindow& window_;
    Uint64 start_;
    double frequency_;
    double midnightOffset_ = 0;
};

}  // namespace kelvo::sdl

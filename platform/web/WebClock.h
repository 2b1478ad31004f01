// The clock on the page's timer; the game's sleep is counted by the pacer.
#pragma once

#include <cstdint>

#include "platform/Clock.h"
#include "platform/web/AnimationFramePacer.h"

namespace kelvo::web {

class WebClock : public Clock {
public:
    explicit WebClock(AnimationFramePacer& pacer);

    // Counts on from the start's time of day, so it keeps rising past midnight.
    float Timer() override;
    int32_t TickCount() override;
    // The page cannot stop for a sleep; the pacer counts it in refreshes.
    void Sleep(int32_t ms) override { pacer_.Slept(ms); }

private:
    AnimationFramePacer& pacer_;
    double start_;
    double midnightOffset_;
};

}  // namespace kelvo::web

// Clocks: seconds since midnight (counting on past midnight rather than
// falling back to 0), a millisecond tick count, and a sleep.
#pragma once

#include <cstdint>

namespace kelvo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual float Timer() = 0;
    virtual int32_t TickCount() = 0;
    // The game delay after a flip. A back end with a display counts it in
    // refreshes of the 60 Hz display (FramePacer.h) rather than sleeping it on
    // top of the display's own wait.
    virtual void Sleep(int32_t ms) = 0;
};

}  // namespace kelvo

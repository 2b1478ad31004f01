// Sixty game frames a second from the browser's animation frames, which come
// at the display's rate (60, 75, 120, 144 Hz...). A frame is due on a 60 Hz
// grid, with a little slack for the jitter of the callbacks; a frame that
// comes late starts the grid again instead of running the missed ones back
// to back.
//
// The game's own sleep after a pass holds the next frame back to the grid's
// first tick after it, as on the desktop the sleep after a flip holds back
// the next flip, which then waits for the next refresh. The sleep is counted
// from the frame's time plus the pass's own work, not from whenever the
// browser got round to calling back, so that a late callback does not make
// the game slower than the desktop.
#pragma once

namespace kelvo::web {

class FramePacer {
public:
    static constexpr double kPeriodMs = 1000.0 / 60.0;
    static constexpr double kSlackMs = 2.0;

    // Whether a game frame runs at this animation frame: frameTime is the
    // frame's time stamp, now the clock as the callback runs (both in ms).
    bool Due(double frameTime, double now) {
        if (!started_) {
            started_ = true;
            next_ = frameTime;
        }
        while (next_ < sleepUntil_) next_ += kPeriodMs;
        if (frameTime + kSlackMs < next_) return false;
        next_ += kPeriodMs;
        // Late by more than a frame: the grid starts from now.
        if (next_ + kSlackMs < frameTime) next_ = frameTime + kPeriodMs;
        frameTime_ = frameTime;
        workStart_ = now;
        return true;
    }

    // The game slept `ms` at `now`, in the frame Due last let run.
    void Slept(double now, double ms) { sleepUntil_ = frameTime_ + (now - workStart_) + ms; }

private:
    bool started_ = false;
    double next_ = 0;
    double sleepUntil_ = 0;
    double frameTime_ = 0, workStart_ = 0;
};

}  // namespace kelvo::web

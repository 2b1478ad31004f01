// Sixty game frames a second from the browser's animation frames, which come
// at the display's rate (60, 75, 120, 144 Hz...). A frame is due on a 60 Hz
// grid, with a little slack for the jitter of the callbacks; a frame that
// comes late starts the grid again instead of running the missed ones back
// to back. The game's own sleep after a pass holds the next one back until
// it is over and the grid's next tick has come, as on the desktop the sleep
// holds back the next flip, which then waits for the next refresh.
#pragma once

namespace kelvo::web {

class FramePacer {
public:
    static constexpr double kPeriodMs = 1000.0 / 60.0;
    static constexpr double kSlackMs = 2.0;

    // Whether a game frame runs at this animation frame (time in ms).
    bool Due(double now) {
        if (!started_) {
            started_ = true;
            next_ = now;
        }
        // A sleep that reaches past a tick moves the frame to a later tick
        // of the grid, as a flip waits for the next refresh.
        while (next_ + kSlackMs < sleepUntil_) next_ += kPeriodMs;
        if (now + kSlackMs < next_) return false;
        next_ += kPeriodMs;
        // Late by more than a frame: the grid starts from now.
        if (next_ + kSlackMs < now) next_ = now + kPeriodMs;
        return true;
    }

    // The game slept `ms` at `now`: no frame before it is over.
    void Slept(double now, double ms) { sleepUntil_ = now + ms; }

private:
    bool started_ = false;
    double next_ = 0;
    double sleepUntil_ = 0;
};

}  // namespace kelvo::web

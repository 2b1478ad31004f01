// The game's speed in the browser, which wakes the page at every refresh of
// the display (animation frames) and shows what a frame drew at the next
// one. The rule is the desktop's (platform/FramePacer.h): a frame stays on
// for TicksForDelay(delay) refreshes of a 60 Hz display.
//
// The refresh period is measured from the animation frames' own time stamps.
// Where it is a 60 Hz tick or a whole part of one (59.94, 60, 120, 144 is
// not), the game is locked to the frames: a game frame every so many
// refreshes, counted on their time stamps, so that it never drifts against
// them. Elsewhere (75, 100, 144 Hz) game frames keep a 60 Hz grid and each
// runs at the animation frame nearest its tick.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/FramePacer.h"

namespace kelvo::web {

// The refresh period: the median of the last intervals between animation
// frames (robust to a frame the browser skipped and to a tab that was
// hidden), then the mean of those near it, for a period exact enough to
// lock to.
class RefreshPeriod {
public:
    static constexpr int kKept = 31;

    void Add(double intervalMs) {
        if (!(intervalMs > 0)) return;
        kept_[next_] = intervalMs;
        next_ = (next_ + 1) % kKept;
        count_ = std::min(count_ + 1, kKept);
    }
    // 0 until a few intervals are known.
    double Ms() const {
        if (count_ < 5) return 0;
        std::array<double, kKept> sorted = kept_;
        std::sort(sorted.begin(), sorted.begin() + count_);
        const double median = sorted[count_ / 2];
        double sum = 0;
        int n = 0;
        for (int k = 0; k < count_; ++k) {
            if (std::abs(sorted[k] - median) <= 0.25 * median) {
                sum += sorted[k];
                ++n;
            }
        }
        return sum / n;
    }

private:
    std::array<double, kKept> kept_{};
    int next_ = 0;
    int count_ = 0;
};

class AnimationFramePacer {
public:
    static constexpr double kTickMs = 1000.0 * kTickSeconds;
    // How near a whole part of a tick a refresh must be to lock to it: 59.85
    // to 60.15 Hz and their multiples.
    static constexpr double kLockTolerance = 0.0025;

    // The refreshes a tick takes on a display of this period when the game
    // locks to it; 0 when it does not.
    static int32_t RefreshesPerTick(double periodMs) {
        return kelvo::RefreshesPerTick(periodMs / 1000, kLockTolerance);
    }

    // At every animation frame, its time stamp (ms): whether a game frame
    // runs in it.
    bool Due(double frameTime) {
        if (started_) period_.Add(frameTime - lastFrame_);
        lastFrame_ = frameTime;
        const double period = period_.Ms();
        const int32_t perTick = RefreshesPerTick(period);
        if (started_ && !DueNow(frameTime, period, perTick)) return false;
        started_ = true;
        // Locked, the grid follows the frames, so that it is at hand when
        // the period stops being a whole part of a tick.
        grid_.Take(perTick > 0 ? frameTime / 1000.0 : Tick(frameTime));
        lastRun_ = frameTime;
        ticks_ = 1;
        return true;
    }

    // The pass that ran slept ms: it counts in refreshes, not in time.
    void Slept(int32_t ms) { ticks_ = TicksForDelay(ms); }

private:
    bool DueNow(double frameTime, double period, int32_t perTick) const {
        if (perTick > 0) {
            return std::round((frameTime - lastRun_) / period) >= static_cast<double>(perTick) * ticks_;
        }
        // The animation frame nearest the tick takes it; until the period is
        // known, a 60 Hz display's is assumed.
        const double half = (period > 0 ? period : kTickMs) / 2;
        return frameTime + half >= 1000.0 * Tick(frameTime);
    }
    double Tick(double frameTime) const { return grid_.Due(ticks_, frameTime / 1000.0); }

    RefreshPeriod period_;
    TickGrid grid_;
    bool started_ = false;
    double lastFrame_ = 0, lastRun_ = 0;
    int32_t ticks_ = 1;
};

}  // namespace kelvo::web

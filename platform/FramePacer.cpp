#include "platform/FramePacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// Displays report whole hertz, and a 59.94 Hz one may say 59 or 60.
constexpr double kRateTolerance = 1.5;
// Beyond this many refreshes a tick the display is paced by the clock.
constexpr double kMostRefreshesPerTick = 8;
// Locked, frames that come sooner than this part of their ticks on the whole,
// or every one later than the slowest part, are not paced by the display.
constexpr double kFastestLocked = 0.98;
constexpr double kSlowestLocked = 1.1;
// On the clock, vsync that holds every frame back by more than this.
constexpr double kSlowestOnTheClock = 1.1;
// How near a whole part of a tick the probed refresh period must be to lock.
constexpr double kProbeTolerance = 0.02;
// Probed presents this much shorter than a tick do not wait for a refresh.
constexpr double kNoWait = 0.02;
// Floating-point noise on a moment that falls on a tick must not push it to
// the next one.
constexpr double kTickNoise = 1e-6;

}  // namespace

int32_t TicksForDelay(int32_t delayMs) {
    if (delayMs < 0) return 1;
    const int64_t ticks = int64_t{delayMs} * 60 / 1000 + 1;
    return ticks > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(ticks);
}

PacingPlan ChoosePacing(double refreshHz, bool vsync) {
    if (!vsync) return {0, false};
    if (!(refreshHz > 0)) return {0, true};
    if (refreshHz < kGameFramesPerSecond - kRateTolerance) return {0, false};
    const double n = std::round(refreshHz / kGameFramesPerSecond);
    if (n <= kMostRefreshesPerTick && std::abs(refreshHz - n * kGameFramesPerSecond) <= kRateTolerance) {
        return {static_cast<int32_t>(n), true};
    }
    return {0, true};
}

double TickGrid::Due(int32_t ticks, double now, int32_t catchUp) const {
    if (!started_) return now;
    const double due = last_ + ticks * kTickSeconds;
    if (now - due < catchUp * kTickSeconds) return due;
    return last_ + std::ceil((now - last_) / kTickSeconds - kTickNoise) * kTickSeconds;
}

int32_t RefreshesPerTick(double periodSeconds, double tolerance) {
    if (!(periodSeconds > 0)) return 0;
    const double n = std::round(kTickSeconds / periodSeconds);
    if (n < 1 || n > kMostRefreshesPerTick || std::abs(n * periodSeconds - kTickSeconds) > tolerance * kTickSeconds) {
        return 0;
    }
    return static_cast<int32_t>(n);
}

void FramePacer::SetPlan(PacingPlan plan) {
    plan_ = plan;
    probe_ = plan.vsync && plan.refreshesPerTick == 0;
    reprobed_ = false;
    Drop();
}

void FramePacer::Drop() {
    grid_.Restart();
    ticks_ = 1;
    waited_ = false;
    checked_ = -1;
}

void FramePacer::Flip() {
    // A pass that came with no pump before it still waits for its tick.
    WaitForTick();
    screen_.Take();
    const int32_t ticks = ticks_;
    ticks_ = 1;
    waited_ = false;
    // The frame goes up with the probe's first present.
    if (probe_) {
        Probe();
        return;
    }
    if (Locked()) {
        ShowLocked(ticks);
        return;
    }
    const bool shown = screen_.Show(plan_.vsync ? 1 : 0);
    if (!plan_.vsync) return;
    if (!shown) {
        checked_ = -1;
    } else if (!Paced(frameTicks_, screen_.Now(), 0, kSlowestOnTheClock)) {
        // A display slower than sixty a second (or a rate no vsync can
        // keep): the frames go up at once rather than slow the game.
        plan_.vsync = false;
    }
}

void FramePacer::WaitForTick() {
    if (Locked() || waited_) return;
    WaitOnGrid(ticks_);
    frameTicks_ = ticks_;
    waited_ = true;
}

void FramePacer::WaitOnGrid(int32_t ticks) {
    const double due = grid_.Due(ticks, screen_.Now(), plan_.vsync ? kCatchUpTicks : 1);
    screen_.WaitUntil(due);
    grid_.Take(due);
}

void FramePacer::ShowLocked(int32_t ticks) {
    const bool shown = screen_.Show(plan_.refreshesPerTick * ticks);
    if (!shown) {
        // Nothing waited for a refresh (a minimised window): the clock keeps
        // the cadence until pictures go up again.
        WaitOnGrid(ticks);
        checked_ = -1;
        return;
    }
    const double now = screen_.Now();
    grid_.Take(now);
    if (!Paced(ticks, now, kFastestLocked, kSlowestLocked)) {
        // The rate may have been reported wrongly: the display says its own.
        plan_.refreshesPerTick = 0;
        probe_ = !reprobed_;
        reprobed_ = true;
        checked_ = -1;
    }
}

void FramePacer::Probe() {
    std::array<double, kProbes> shownAt{};
    for (double& at : shownAt) {
        if (!screen_.Show(1)) {
            // Minimised: the clock keeps the cadence, and the display is
            // probed when it shows pictures again.
            WaitOnGrid(1);
            return;
        }
        at = screen_.Now();
    }
    probe_ = false;
    std::array<double, kProbes - kSettlingFrames - 1> periods{};
    for (size_t k = 0; k < periods.size(); ++k) {
        periods[k] = shownAt[k + kSettlingFrames + 1] - shownAt[k + kSettlingFrames];
    }
    std::sort(periods.begin(), periods.end());
    const double period = periods[periods.size() / 2];
    if (const int32_t perTick = RefreshesPerTick(period, kProbeTolerance); perTick > 0) {
        plan_.refreshesPerTick = perTick;
    } else if (period < kNoWait * kTickSeconds || period > kSlowestLocked * kTickSeconds) {
        // Presents that do not wait, or a display slower than sixty a second.
        plan_.vsync = false;
    }
    grid_.Take(screen_.Now());
    checked_ = -1;
}

bool FramePacer::Paced(int32_t ticks, double now, double fastest, double slowest) {
    if (checked_ < 0) {
        shownAt_ = now;
        if (--checked_ > -kSettlingFrames - 1) return true;
        checked_ = 0;
        checkedFrom_ = now;
        checkedTicks_ = 0;
        fastestBeat_ = std::numeric_limits<double>::max();
        return true;
    }
    // A frame's beat: how long it took against the ticks it should stay on.
    fastestBeat_ = std::min(fastestBeat_, (now - shownAt_) / (ticks * kTickSeconds));
    shownAt_ = now;
    checkedTicks_ += ticks;
    if (++checked_ < kCheckedFrames) return true;
    // A pass that misses its refresh now and then makes one frame slow (and
    // on the clock the frames after it catch up): frames too fast on the
    // whole, or every one of them slow, are not paced by the display.
    const bool paced = now - checkedFrom_ >= fastest * checkedTicks_ * kTickSeconds && fastestBeat_ <= slowest;
    checked_ = 0;
    checkedFrom_ = now;
    checkedTicks_ = 0;
    fastestBeat_ = std::numeric_limits<double>::max();
    return paced;
}

}  // namespace kelvo

#include "platform/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// Displays report whole hertz, and a 59.94 Hz one may say 59 or 60.
constexpr double kRateTolerance = 1.5;
// Beyond this many refreshes a frame the display is paced by the clock.
constexpr double kMostRefreshesPerFrame = 8;
// Floating-point noise on a moment that falls on a tick must not push it to
// the next one.
constexpr double kTickNoise = 1e-6;

}  // namespace

PacingPlan ChoosePacing(double refreshHz, bool vsync) {
    if (!vsync) return {0, false};
    if (!(refreshHz > 0)) return {0, true};
    if (refreshHz < kGameFramesPerSecond - kRateTolerance) return {0, false};
    const double n = std::round(refreshHz / kGameFramesPerSecond);
    if (n <= kMostRefreshesPerFrame && std::abs(refreshHz - n * kGameFramesPerSecond) <= kRateTolerance) {
        return {static_cast<int32_t>(n), true};
    }
    return {0, true};
}

double FrameClock::TickFor(double readyAt) {
    if (!started_) {
        started_ = true;
        origin_ = readyAt;
        last_ = 0;
        return origin_;
    }
    const double ticks = (readyAt - origin_) * kGameFramesPerSecond;
    last_ = std::max(last_ + 1, static_cast<int64_t>(std::ceil(ticks - kTickNoise)));
    return origin_ + static_cast<double>(last_) * kPeriod;
}

bool FrameClock::Due(double now, double early) {
    if (!started_) {
        TickFor(now);
        return true;
    }
    const double ticks = (now + early - origin_) * kGameFramesPerSecond;
    const int64_t come = static_cast<int64_t>(std::floor(ticks + kTickNoise));
    if (come <= last_) return false;
    last_ = come;
    return true;
}

void FramePacer::Flip() {
    // A frame that no sleep or pump showed goes up before the next is taken.
    ShowWaiting();
    screen_.Take();
    if (plan_.refreshesPerFrame > 0) {
        const bool shown = screen_.Show();
        CheckVsync(shown);
        if (shown) return;
    }
    screen_.WaitUntil(clock_.TickFor(screen_.Now()));
    waiting_ = plan_.refreshesPerFrame == 0;
}

void FramePacer::Sleep(int32_t ms) {
    const double until = screen_.Now() + ms / 1000.0;
    ShowWaiting();
    if (ms > 0) screen_.WaitUntil(until);
}

void FramePacer::Idle() { ShowWaiting(); }

void FramePacer::CheckVsync(bool shown) {
    if (!shown) {
        checked_ = 0;  // a minimised window waits on the clock: start again
        return;
    }
    const double now = screen_.Now();
    if (checked_ == 0) checkedFrom_ = now;
    if (++checked_ <= kCheckedFrames) return;
    // A few frames may come quicker while a driver fills its queue.
    if (now - checkedFrom_ < 0.9 * kCheckedFrames * FrameClock::kPeriod) plan_.refreshesPerFrame = 0;
    checked_ = 0;
}

void FramePacer::ShowWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    screen_.Show();
}

}  // namespace kelvo

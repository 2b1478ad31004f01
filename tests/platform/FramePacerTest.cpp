// Frame pacing: the plan for each kind of display, the 60 Hz clock with late
// frames, and the headless back end paced on a scripted clock at 60, 75, 120,
// 144 and 240 Hz and without vsync, where the times at which frames go on the
// screen are stated; last the real game's screens on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/FramePacer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

constexpr double kTick = 1000.0 / 60.0;  // ms

TEST(ChoosePacing, VsyncPacesDisplaysAtSixtyOrAMultipleAndTheClockAllOthers) {
    struct Case {
        double hz;
        bool vsync;
        PacingPlan plan;
    };
    const Case cases[] = {
        {60, true, {1, true}},
        {59, true, {1, true}},
        {61, true, {1, true}},  // 59.94 Hz reads as 59 or 60
        {120, true, {2, true}},
        {119, true, {2, true}},
        {180, true, {3, true}},
        {240, true, {4, true}},
        {75, true, {0, true}},
        {90, true, {0, true}},
        {100, true, {0, true}},
        {144, true, {0, true}},
        {165, true, {0, true}},
        {0, true, {0, true}},  // rate not known
        {60, false, {0, false}},
        {144, false, {0, false}},
        {0, false, {0, false}},
        // A present that waits for a slower display would slow the game down.
        {50, true, {0, false}},
        {30, true, {0, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePacing(c.hz, c.vsync), c.plan) << c.hz << " Hz, vsync " << c.vsync;
    }
}

TEST(FrameClock, AFrameGoesOnTheFirstTickAtOrAfterItIsReadyAndNeverOnThePreviousOne) {
    struct Case {
        const char* name;
        std::vector<double> ready;  // ms
        std::vector<double> ticks;  // ms
    };
    const Case cases[] = {
        {"on time", {100, 110, 126, 143}, {100, 100 + kTick, 100 + 2 * kTick, 100 + 3 * kTick}},
        {"ready on a tick takes that tick", {0, kTick, 2 * kTick}, {0, kTick, 2 * kTick}},
        // Late by a little: the next tick, then the cadence again.
        {"late", {0, 10, 20, 40}, {0, kTick, 2 * kTick, 3 * kTick}},
        // Late by two ticks: those are dropped, nothing comes back to back.
        {"very late", {0, 10, 60, 70, 90}, {0, kTick, 4 * kTick, 5 * kTick, 6 * kTick}},
        {"ready before its tick", {0, 1, 2, 3}, {0, kTick, 2 * kTick, 3 * kTick}},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        for (size_t k = 0; k < c.ready.size(); ++k) {
            EXPECT_NEAR(clock.TickFor(c.ready[k] / 1000) * 1000, c.ticks[k], 1e-6) << c.name << ", frame " << k;
        }
    }
}

// A back end woken at every refresh (a browser's animation frames) starts a
// frame at the refresh nearest each tick: 60 in a second at every rate.
TEST(FrameClock, WokenAtEveryRefreshItRunsSixtyFramesASecond) {
    struct Case {
        double hz;
        const char* firstRefreshes;  // x: a frame starts at this refresh
    };
    const Case cases[] = {
        {60, "xxxxxxxxxx"},       {75, "xxx-xxxx-xxxx-x"}, {120, "x-x-x-x-x-"},
        {144, "x-x--x-x--x-x-x"}, {240, "x---x---x---"},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        std::string pattern;
        int frames = 0;
        const int refreshes = static_cast<int>(c.hz);
        for (int j = 0; j < refreshes; ++j) {
            const bool due = clock.Due(j / c.hz, 0.5 / c.hz);
            frames += due;
            pattern += due ? 'x' : '-';
        }
        EXPECT_EQ(pattern.substr(0, std::string(c.firstRefreshes).size()), c.firstRefreshes) << c.hz << " Hz";
        EXPECT_EQ(frames, 60) << c.hz << " Hz";
    }
}

TEST(FrameClock, AfterMissedRefreshesOneFrameCatchesUpAndTheNextWaitsForItsTick) {
    FrameClock clock;
    const double early = 0.5 / 120;
    EXPECT_TRUE(clock.Due(0, early));
    EXPECT_FALSE(clock.Due(1 / 120.0, early));
    // The back end was away for most of 70 ms.
    EXPECT_TRUE(clock.Due(0.070, early));
    EXPECT_FALSE(clock.Due(0.070 + 1 / 120.0, early)) << "frames after a late one came back to back";
    EXPECT_TRUE(clock.Due(5 * kTick / 1000, early));
}

// The scripted game: each pass works, flips, sleeps its delay (none on the
// screens that do not sleep) and pumps, on the headless clock.
struct Pass {
    double workMs;
    int32_t delayMs;  // below 0: the pass does not sleep
};

std::vector<Pass> Passes(int n, double workMs, int32_t delayMs) { return std::vector<Pass>(n, Pass{workMs, delayMs}); }

std::vector<Pass> WithLateOne(std::vector<Pass> passes, size_t which, double workMs) {
    passes[which].workMs = workMs;
    return passes;
}

struct Display {
    double hz;
    bool vsync;
    double presentMs;
};

std::vector<double> ShownAt(const Display& d, const std::vector<Pass>& passes) {
    headless::HeadlessPlatform hp;
    hp.display.Pace(hp.clock, d.hz, d.vsync, d.presentMs / 1000);
    EXPECT_TRUE(hp.display.Open(640, 480, 16));
    for (const Pass& p : passes) {
        hp.clock.Advance(p.workMs / 1000);
        hp.display.Flip();
        if (p.delayMs >= 0) hp.clock.Sleep(p.delayMs);
        hp.display.PumpEvents();
    }
    std::vector<double> ms;
    for (const double t : hp.display.shownAt) ms.push_back(t * 1000);
    return ms;
}

// Every frame's time on the screen, in ms from the start of the clock.
// Passes work 1 ms; the game delay is 11 ms unless said otherwise.
TEST(PacedHeadlessDisplay, FramesGoOnTheScreenAtTheStatedTimes) {
    const double r75 = 1000.0 / 75, r144 = 1000.0 / 144, r120 = 1000.0 / 120, r240 = 1000.0 / 240;
    struct Case {
        const char* name;
        Display display;
        std::vector<Pass> passes;
        std::vector<double> shown;
    };
    const Case cases[] = {
        // Vsync at 60 Hz: every refresh, as the display's flip always did.
        {"60 Hz", {60, true, 1}, Passes(5, 1, 11), {kTick, 2 * kTick, 3 * kTick, 4 * kTick, 5 * kTick}},
        // A delay of 17 ms misses every other refresh: the slower game that
        // delay has always given.
        {"60 Hz, delay 17", {60, true, 1}, Passes(4, 1, 17), {kTick, 3 * kTick, 5 * kTick, 7 * kTick}},
        {"60 Hz, a late frame",
         {60, true, 1},
         WithLateOne(Passes(5, 1, 11), 2, 8),
         {kTick, 2 * kTick, 4 * kTick, 5 * kTick, 6 * kTick}},
        // Multiples of 60: every second or fourth refresh, also on the screens
        // that do not sleep.
        {"120 Hz", {120, true, 1}, Passes(5, 1, 11), {r120, 3 * r120, 5 * r120, 7 * r120, 9 * r120}},
        {"120 Hz, no sleep", {120, true, 1}, Passes(5, 1, -1), {r120, 3 * r120, 5 * r120, 7 * r120, 9 * r120}},
        // The late frame takes the display's next refresh; the next frame
        // keeps two refreshes from it.
        {"120 Hz, a late frame",
         {120, true, 1},
         WithLateOne(Passes(5, 1, 11), 2, 8),
         {r120, 3 * r120, 6 * r120, 8 * r120, 10 * r120}},
        {"240 Hz", {240, true, 1}, Passes(4, 1, -1), {r240, 5 * r240, 9 * r240, 13 * r240}},
        // Other rates: each 60 Hz tick (1 ms, then every 16.7 ms) goes up on
        // the refresh after it, so frames stay on for one or two refreshes at
        // 75 Hz and for two or three at 144 Hz.
        {"75 Hz", {75, true, 1}, Passes(6, 1, 11), {r75, 2 * r75, 3 * r75, 4 * r75, 6 * r75, 7 * r75}},
        {"144 Hz", {144, true, 1}, Passes(6, 1, 11), {r144, 3 * r144, 6 * r144, 8 * r144, 10 * r144, 13 * r144}},
        // No vsync (Xvfb): each frame starts going up on its tick and takes
        // the 6 ms its present costs, within the game's sleep; the game
        // still has its 11 ms and its work within the frame.
        {"no vsync, 6 ms present",
         {0, false, 6},
         Passes(5, 1, 11),
         {7, 7 + kTick, 7 + 2 * kTick, 7 + 3 * kTick, 7 + 4 * kTick}},
        {"no vsync, 6 ms present, no sleep",
         {0, false, 6},
         Passes(5, 1, -1),
         {7, 7 + kTick, 7 + 2 * kTick, 7 + 3 * kTick, 7 + 4 * kTick}},
        {"no vsync, 6 ms present, delay 17",
         {0, false, 6},
         Passes(4, 1, 17),
         {7, 7 + 2 * kTick, 7 + 4 * kTick, 7 + 6 * kTick}},
        {"no vsync, a late frame",
         {0, false, 6},
         WithLateOne(Passes(5, 1, 11), 2, 8),
         {7, 7 + kTick, 7 + 3 * kTick, 7 + 4 * kTick, 7 + 5 * kTick}},
        {"no vsync, a very late frame",
         {0, false, 6},
         WithLateOne(Passes(5, 1, 11), 2, 40),
         {7, 7 + kTick, 7 + 5 * kTick, 7 + 6 * kTick, 7 + 7 * kTick}},
        {"60 Hz without vsync", {60, false, 0}, Passes(3, 1, 11), {1, 1 + kTick, 1 + 2 * kTick}},
    };
    for (const Case& c : cases) {
        const std::vector<double> shown = ShownAt(c.display, c.passes);
        ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
        for (size_t k = 0; k < shown.size(); ++k) EXPECT_NEAR(shown[k], c.shown[k], 1e-3) << c.name << ", frame " << k;
    }
}

// Over ten seconds every display shows sixty frames a second, each one on
// for whole refreshes, never fewer than fit in a tick (one at 75 Hz, two at
// 144 and 165 Hz).
TEST(PacedHeadlessDisplay, SixtyFramesASecondAtEveryRate) {
    const Display displays[] = {{60, true, 1},  {75, true, 1},  {120, true, 1}, {144, true, 1},
                                {165, true, 1}, {240, true, 1}, {0, false, 6}};
    for (const Display& d : displays) {
        const std::vector<double> shown = ShownAt(d, Passes(601, 1, 11));
        ASSERT_EQ(shown.size(), 601u) << d.hz;
        const double refresh = d.hz > 0 ? 1000 / d.hz : 0;
        EXPECT_NEAR(shown.back() - shown.front(), 10000, refresh + 1e-3) << d.hz << " Hz";
        const double fewest = refresh > 0 ? std::floor(kTick / refresh + 1e-9) * refresh : kTick;
        for (size_t k = 1; k < shown.size(); ++k) {
            const double gap = shown[k] - shown[k - 1];
            EXPECT_GE(gap, fewest - 1e-3) << d.hz << " Hz, frame " << k;
            if (refresh > 0) {
                EXPECT_NEAR(gap / refresh, std::round(gap / refresh), 1e-6) << d.hz << " Hz, frame " << k;
            }
        }
    }
}

// A driver may take the swap interval and drop it, or claim vsync and never
// wait: the frames then come too fast, and within a second the 60 Hz clock
// paces them instead. A display that does hold them keeps its vsync.
TEST(PacedHeadlessDisplay, ADisplayThatDoesNotHoldItsFramesIsPacedByTheClockWithinASecond) {
    struct Case {
        const char* name;
        double hz;
        int32_t cap;
        int32_t refreshesPerFrame;  // in the end
    };
    const Case cases[] = {
        {"120 Hz holding one refresh at most", 120, 1, 0},
        {"vsync that never waits", 60, 0, 0},
        {"60 Hz", 60, 8, 1},
        {"120 Hz", 120, 8, 2},
    };
    for (const Case& c : cases) {
        headless::HeadlessPlatform hp;
        hp.display.swapIntervalCap = c.cap;
        hp.display.Pace(hp.clock, c.hz, true, 0.001);
        ASSERT_TRUE(hp.display.Open(640, 480, 16));
        for (int k = 0; k < 240; ++k) {
            hp.clock.Advance(0.001);
            hp.display.Flip();
            hp.display.PumpEvents();
        }
        EXPECT_EQ(hp.display.Plan().refreshesPerFrame, c.refreshesPerFrame) << c.name;
        const std::vector<double>& shown = hp.display.shownAt;
        ASSERT_EQ(shown.size(), 240u) << c.name;
        for (size_t k = FramePacer::kCheckedFrames + 2; k < shown.size(); ++k) {
            EXPECT_NEAR((shown[k] - shown[k - 1]) * 1000, kTick, 1e-3) << c.name << ", frame " << k;
        }
    }
}

TEST(PacedHeadlessDisplay, AMinimisedWindowShowsNothingAndStillKeepsTheCadence) {
    for (const double hz : {60.0, 0.0}) {
        headless::HeadlessPlatform hp;
        hp.display.Pace(hp.clock, hz, hz > 0, 0.001);
        ASSERT_TRUE(hp.display.Open(640, 480, 16));
        hp.display.Script(headless::WindowEvent::Minimised);
        hp.display.PumpEvents();
        const double start = hp.clock.steady;
        for (int k = 0; k < 60; ++k) {
            hp.display.Flip();
            hp.display.PumpEvents();
        }
        EXPECT_EQ(hp.display.shown, 0);
        EXPECT_NEAR(hp.clock.steady - start, 59 * kTick / 1000, 1e-6) << hz << " Hz";
    }
}

// The real game on a display without vsync whose present costs 6 ms: every
// screen shows a frame on every tick, the play screen too with its sleep of
// 11 ms; at a delay of 17 ms play shows one on every other tick.
TEST(PacedGame, EveryScreenRunsAtSixtyFramesASecond) {
    struct Case {
        const char* name;
        bool started, paused;
        float delay;
        int ticksPerFrame;
    };
    const Case cases[] = {
        {"start screen", false, false, 11, 1},
        {"pause menu", true, true, 11, 1},
        {"play", true, false, 11, 1},
        {"play, delay 17", true, false, 17, 2},
    };
    for (const Case& c : cases) {
        test::GameHarness h;
        h.hp.display.Pace(h.hp.clock, 0, false, 0.006);
        h.SetUp();
        h.game.blnGameStarted = c.started;
        h.game.blnPaused = c.paused;
        h.game.g.sngGameDelay = c.delay;
        for (int k = 0; k < 30; ++k) {
            h.Pass();
            h.hp.display.PumpEvents();
        }
        const std::vector<double>& shown = h.hp.display.shownAt;
        ASSERT_EQ(shown.size(), 30u) << c.name;
        for (size_t k = 1; k < shown.size(); ++k) {
            EXPECT_NEAR((shown[k] - shown[k - 1]) * 1000, c.ticksPerFrame * kTick, 1e-3) << c.name << ", frame " << k;
        }
    }
}

}  // namespace
}  // namespace kelvo

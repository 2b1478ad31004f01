// Frame pacing: the game delay's frame rate, the plan for each kind of
// display, the 60 Hz grid, and the headless back end paced on a scripted
// clock as displays are (vsync or none, 59.94 to 240 Hz, presents that cost
// up to 8 ms, rates reported wrongly or not at all), where the times at which
// frames go on the screen are stated; last the real game's screens on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench/Stats.h"
#include "platform/FramePacer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

constexpr double kTick = 1000.0 / 60.0;  // ms

TEST(TicksForDelay, EachDelayGivesTheRefreshesOfTheSixtyHertzDisplayItMisses) {
    const struct {
        int32_t delayMs;
        int32_t ticks;
    } cases[] = {{-1, 1}, {0, 1},  {1, 1},  {11, 1}, {16, 1}, {17, 2}, {20, 2},
                 {33, 2}, {34, 3}, {49, 3}, {50, 4}, {66, 4}, {67, 5}, {100, 7}};
    for (const auto& c : cases) EXPECT_EQ(TicksForDelay(c.delayMs), c.ticks) << c.delayMs << " ms";
    EXPECT_GT(TicksForDelay(INT32_MAX), 0);
}

TEST(ChoosePacing, VsyncLocksDisplaysAtSixtyOrAMultipleAndTheClockPacesAllOthers) {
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

TEST(TickGrid, AFrameTakesItsTickAndALateOneNeverMovesTheGrid) {
    struct Case {
        const char* name;
        std::vector<double> asked;  // ms: when each frame asks for its tick
        std::vector<double> due;    // ms
    };
    const Case cases[] = {
        {"on time", {100, 110, 126, 143}, {100, 100 + kTick, 100 + 2 * kTick, 100 + 3 * kTick}},
        // Late by less than a tick: at once, and the next keeps its tick.
        {"late", {0, 20, 34, 40}, {0, kTick, 2 * kTick, 3 * kTick}},
        // Late by two ticks: those are dropped, and the frame takes the next.
        {"very late", {0, 10, 60, 70, 90}, {0, kTick, 4 * kTick, 5 * kTick, 6 * kTick}},
        {"a whole tick late", {0, 2 * kTick}, {0, 2 * kTick}},
    };
    for (const Case& c : cases) {
        TickGrid grid;
        for (size_t k = 0; k < c.asked.size(); ++k) {
            const double due = grid.Due(1, c.asked[k] / 1000);
            EXPECT_NEAR(due * 1000, c.due[k], 1e-6) << c.name << ", frame " << k;
            grid.Take(due);
        }
    }
    TickGrid grid;
    grid.Take(0);
    EXPECT_NEAR(grid.Due(3, 0.001) * 1000, 3 * kTick, 1e-9) << "three ticks after";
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
    double reportedHz = -1;  // below 0: the rate it runs at
};

std::string Name(const Display& d) {
    return std::to_string(d.hz) + " Hz" + (d.vsync ? " vsync" : "") + ", present " + std::to_string(d.presentMs) +
           " ms, reported " + std::to_string(d.reportedHz);
}

struct PassTimes {
    std::vector<double> shown;   // ms
    std::vector<double> passAt;  // ms: when each pass read its keys
};

PassTimes RunPasses(const Display& d, const std::vector<Pass>& passes) {
    headless::HeadlessPlatform hp;
    hp.display.Pace(hp.clock, d.hz, d.vsync, d.presentMs / 1000, d.reportedHz);
    // Small, as the pacing does not care and a simulated minute copies it.
    EXPECT_TRUE(hp.display.Open(64, 48, 16));
    PassTimes run;
    for (const Pass& p : passes) {
        run.passAt.push_back(hp.clock.steady * 1000);
        hp.clock.Advance(p.workMs / 1000);
        hp.display.Flip();
        if (p.delayMs >= 0) hp.clock.Sleep(p.delayMs);
        hp.display.PumpEvents();
    }
    for (const double t : hp.display.shownAt) run.shown.push_back(t * 1000);
    return run;
}

std::vector<double> ShownAt(const Display& d, const std::vector<Pass>& passes) { return RunPasses(d, passes).shown; }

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
        // Vsync at 60 Hz: every refresh, as the display's flip always did,
        // whatever the present costs within the frame.
        {"60 Hz", {60, true, 1}, Passes(5, 1, 11), {kTick, 2 * kTick, 3 * kTick, 4 * kTick, 5 * kTick}},
        {"60 Hz, 8 ms present", {60, true, 8}, Passes(5, 1, 11), {kTick, 2 * kTick, 3 * kTick, 4 * kTick, 5 * kTick}},
        // A delay of 17 ms misses every other refresh: the slower game that
        // delay has always given.
        {"60 Hz, delay 17", {60, true, 1}, Passes(4, 1, 17), {kTick, 3 * kTick, 5 * kTick, 7 * kTick}},
        {"60 Hz, delay 50", {60, true, 5}, Passes(3, 1, 50), {kTick, 5 * kTick, 9 * kTick}},
        // A pass too long for its refresh takes the next; the next frame
        // keeps its own.
        {"60 Hz, a late frame",
         {60, true, 1},
         WithLateOne(Passes(5, 1, 11), 2, 16),
         {kTick, 2 * kTick, 4 * kTick, 5 * kTick, 6 * kTick}},
        // Multiples of 60: every second or fourth refresh, also on the screens
        // that do not sleep.
        {"120 Hz", {120, true, 1}, Passes(5, 1, 11), {r120, 3 * r120, 5 * r120, 7 * r120, 9 * r120}},
        {"120 Hz, no sleep", {120, true, 1}, Passes(5, 1, -1), {r120, 3 * r120, 5 * r120, 7 * r120, 9 * r120}},
        {"120 Hz, 8 ms present", {120, true, 8}, Passes(5, 1, 11), {2 * r120, 4 * r120, 6 * r120, 8 * r120, 10 * r120}},
        {"120 Hz, a late frame",
         {120, true, 1},
         WithLateOne(Passes(5, 1, 11), 2, 16),
         {r120, 3 * r120, 6 * r120, 8 * r120, 10 * r120}},
        {"240 Hz", {240, true, 1}, Passes(4, 1, -1), {r240, 5 * r240, 9 * r240, 13 * r240}},
        // Other rates: the first frame goes up as the probe of the display
        // begins, which takes 17 refreshes; then a pass starts on each 60 Hz
        // tick after it and its frame goes up on the refresh after it is
        // drawn, so frames stay on for one or two refreshes at 75 Hz and for
        // two or three at 144 Hz.
        {"75 Hz", {75, true, 1}, Passes(6, 1, 11), {r75, 19 * r75, 20 * r75, 21 * r75, 23 * r75, 24 * r75}},
        {"144 Hz", {144, true, 1}, Passes(6, 1, 11), {r144, 20 * r144, 23 * r144, 25 * r144, 27 * r144, 30 * r144}},
        // A rate not known is probed: 60 Hz locks.
        {"60 Hz, rate not known", {60, true, 5, 0}, Passes(3, 1, 11), {kTick, 18 * kTick, 19 * kTick}},
        // No vsync (Xvfb): the grid starts at the first flip (1 ms); each
        // pass after it starts on its tick and its frame goes up as the 6 ms
        // present ends.
        {"no vsync, 6 ms present",
         {0, false, 6},
         Passes(5, 1, 11),
         {7, 8 + kTick, 8 + 2 * kTick, 8 + 3 * kTick, 8 + 4 * kTick}},
        {"no vsync, 6 ms present, no sleep",
         {0, false, 6},
         Passes(5, 1, -1),
         {7, 8 + kTick, 8 + 2 * kTick, 8 + 3 * kTick, 8 + 4 * kTick}},
        {"no vsync, 6 ms present, delay 17",
         {0, false, 6},
         Passes(4, 1, 17),
         {7, 8 + 2 * kTick, 8 + 4 * kTick, 8 + 6 * kTick}},
        // A late pass shows late; the next starts on its own tick.
        {"no vsync, a late frame",
         {0, false, 6},
         WithLateOne(Passes(5, 1, 11), 2, 8),
         {7, 8 + kTick, 15 + 2 * kTick, 8 + 3 * kTick, 8 + 4 * kTick}},
        // Two ticks late: the next frame waits for the next tick of the grid
        // instead of coming straight after it.
        {"no vsync, a very late frame",
         {0, false, 6},
         WithLateOne(Passes(5, 1, 11), 2, 40),
         {7, 8 + kTick, 47 + 2 * kTick, 8 + 5 * kTick, 8 + 6 * kTick}},
        {"60 Hz without vsync", {60, false, 0}, Passes(3, 1, 11), {1, 2 + kTick, 2 + 2 * kTick}},
    };
    for (const Case& c : cases) {
        const std::vector<double> shown = ShownAt(c.display, c.passes);
        ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
        for (size_t k = 0; k < shown.size(); ++k) EXPECT_NEAR(shown[k], c.shown[k], 1e-3) << c.name << ", frame " << k;
    }
}

// A simulated minute of play at the default delay on each display people
// have: every one shows sixty game frames a second. Where the display runs at
// 60 Hz or a multiple and says so, the frames are locked to it: every one
// on for a tick's refreshes (p99 within 2 ms of 16.7 ms) and drawn from keys
// read within that tick. The passes' work varies from 0.5 to 3 ms.
TEST(PacedHeadlessDisplay, SixtyGameFramesASecondOnEveryDisplay) {
    std::vector<Display> displays;
    for (const double hz : {59.94, 60.0, 75.0, 120.0, 144.0, 165.0, 240.0}) {
        for (const double present : {0.0, 2.0, 5.0, 8.0}) {
            displays.push_back({hz, true, present});
            displays.push_back({hz, true, present, 0});                        // rate not known
            displays.push_back({hz, false, present});                          // no vsync
            displays.push_back({hz, true, present, hz == 60 ? 144.0 : 60.0});  // a rate reported wrongly
        }
    }
    displays.push_back({0, false, 0});
    displays.push_back({0, false, 8});
    std::mt19937 random(21);
    std::uniform_real_distribution<double> work(0.5, 3.0);
    std::vector<Pass> minute;
    for (int k = 0; k < 3600; ++k) minute.push_back({work(random), 11});
    for (const Display& d : displays) {
        const PassTimes run = RunPasses(d, minute);
        ASSERT_EQ(run.shown.size(), minute.size()) << Name(d);
        // From the second frame, as a display may first be probed.
        const double fps = static_cast<double>(run.shown.size() - 2) * 1000 / (run.shown.back() - run.shown[1]);
        EXPECT_GE(fps, 59.7) << Name(d);
        EXPECT_LE(fps, 60.3) << Name(d);
        const bool locked = d.vsync && d.reportedHz < 0 && ChoosePacing(d.hz, true).refreshesPerTick > 0;
        if (!locked) continue;
        const double tick = 1000 / d.hz * ChoosePacing(d.hz, true).refreshesPerTick;
        std::vector<double> gaps;
        for (size_t k = 1; k < run.shown.size(); ++k) gaps.push_back(run.shown[k] - run.shown[k - 1]);
        EXPECT_NEAR(bench::Percentile(gaps, 0.99), tick, 2.0) << Name(d);
        EXPECT_NEAR(bench::Percentile(gaps, 0.01), tick, 2.0) << Name(d);
        for (size_t k = 0; k < run.shown.size(); ++k) {
            ASSERT_LE(run.shown[k] - run.passAt[k], tick + 1e-6) << Name(d) << ", frame " << k;
        }
    }
}

// The frame rate each delay gives, on every kind of display: that of the
// 60 Hz display the game was made for.
TEST(PacedHeadlessDisplay, LongerDelaysSlowTheGameAsOnTheSixtyHertzDisplay) {
    const Display displays[] = {{60, true, 5}, {120, true, 8}, {75, true, 5}, {144, true, 2}, {0, false, 5}};
    const struct {
        int32_t delayMs;
        double fps;
    } delays[] = {{0, 60}, {16, 60}, {17, 30}, {33, 30}, {34, 20}, {50, 15}, {100, 60.0 / 7}};
    for (const Display& d : displays) {
        for (const auto& delay : delays) {
            const std::vector<double> shown = ShownAt(d, Passes(242, 1, delay.delayMs));
            const double fps = 240 * 1000 / (shown.back() - shown[1]);
            EXPECT_NEAR(fps, delay.fps, 0.01 * delay.fps) << Name(d) << ", delay " << delay.delayMs;
        }
    }
}

// A driver may take the swap interval and drop it, claim vsync and never
// wait, or report a rate the display does not run at: the frames then come
// too fast or too slow, and within a second the display is probed for its
// own rate, which locks where it is 60 Hz or a multiple; elsewhere the 60 Hz
// clock paces the frames. A display that does hold them keeps its vsync.
TEST(PacedHeadlessDisplay, ADisplayThatDoesNotHoldItsFramesIsProbedAndPacedAsItRuns) {
    struct Case {
        const char* name;
        double hz;
        double reportedHz;
        int32_t cap;
        PacingPlan plan;    // in the end
        int lateEvery = 0;  // every so many passes one works lateMs instead of 1 ms
        double lateMs = 17;
        double presentMs = 1;
    };
    const Case cases[] = {
        {"120 Hz holding one refresh at most", 120, -1, 1, {0, true}},
        {"vsync that never waits", 60, -1, 0, {0, true}},
        {"60 Hz said to be 120", 60, 120, 8, {1, true}},
        {"120 Hz said to be 60", 120, 60, 8, {2, true}},
        {"75 Hz said to be 60", 75, 60, 8, {0, true}},
        // Frames on for two refreshes, every fourth for three: 4 % fast.
        {"144 Hz said to be 60", 144, 60, 8, {0, true}, 4, 9, 6},
        // No vsync can show sixty a second there: the frames go up at once.
        {"50 Hz said to be 60", 50, 60, 8, {0, false}},
        {"60 Hz", 60, -1, 8, {1, true}},
        {"120 Hz", 120, -1, 8, {2, true}},
        // A busy machine: the display still paces the frames that make it.
        {"60 Hz, every third pass late", 60, -1, 8, {1, true}, 3},
    };
    for (const Case& c : cases) {
        headless::HeadlessPlatform hp;
        hp.display.swapIntervalCap = c.cap;
        hp.display.Pace(hp.clock, c.hz, true, c.presentMs / 1000, c.reportedHz);
        ASSERT_TRUE(hp.display.Open(64, 48, 16));
        for (int k = 0; k < 360; ++k) {
            hp.clock.Advance((c.lateEvery > 0 && k % c.lateEvery == 0 ? c.lateMs : 1) / 1000);
            hp.display.Flip();
            hp.display.PumpEvents();
        }
        EXPECT_EQ(hp.display.Plan(), c.plan) << c.name;
        const std::vector<double>& shown = hp.display.shownAt;
        ASSERT_EQ(shown.size(), 360u) << c.name;
        const double lastSecond = (shown.back() - shown[shown.size() - 61]) * 1000;
        const double misses = c.lateEvery > 0 && c.plan.refreshesPerTick > 0 ? 60.0 / c.lateEvery : 0;
        EXPECT_NEAR(lastSecond, 1000 + misses * kTick, 1000 / c.hz + 1e-3) << c.name;
    }
}

TEST(PacedHeadlessDisplay, AMinimisedWindowShowsNothingAndStillKeepsTheCadence) {
    for (const double hz : {60.0, 0.0}) {
        headless::HeadlessPlatform hp;
        hp.display.Pace(hp.clock, hz, hz > 0, 0.001);
        ASSERT_TRUE(hp.display.Open(640, 480, 16));
        hp.display.Script(headless::WindowEvent::Minimised);
        hp.display.PumpEvents();
        std::vector<double> flipped;
        for (int k = 0; k < 60; ++k) {
            hp.display.Flip();
            flipped.push_back(hp.clock.steady);
            hp.display.PumpEvents();
        }
        EXPECT_EQ(hp.display.shown, 0);
        for (size_t k = 1; k < flipped.size(); ++k) {
            EXPECT_NEAR((flipped[k] - flipped[k - 1]) * 1000, kTick, 1e-6) << hz << " Hz, frame " << k;
        }
    }
}

// Asked for, each picture that goes up is kept; asked no more, the last one
// kept stays, never an older copy.
TEST(PacedHeadlessDisplay, APictureKeptIsTheOneThatWentUp) {
    headless::HeadlessPlatform hp;
    hp.display.Pace(hp.clock, 60, true, 0.001);
    ASSERT_TRUE(hp.display.Open(8, 8, 16));
    hp.display.keepLastFrame = true;
    for (const uint16_t colour : {0x1111, 0x2222, 0x3333, 0x4444}) {
        if (colour == 0x4444) hp.display.keepLastFrame = false;
        hp.display.BackBuffer().BltColorFill(Rect{0, 0, 8, 8}, colour);
        const int64_t before = hp.display.shown;
        hp.display.Flip();
        hp.display.PumpEvents();
        ASSERT_EQ(hp.display.shown, before + 1);
        ASSERT_NE(hp.display.LastFrame(), nullptr);
        EXPECT_EQ(hp.display.LastFrame()->Pixel(7, 7), colour == 0x4444 ? 0x3333 : colour) << std::hex << colour;
    }
}

// The real game: every screen shows a frame on every tick, the play screen
// too with its sleep of 11 ms; at a delay of 17 ms play shows one on every
// other tick. On a display without vsync whose present costs 6 ms, and on a
// 60 Hz one with vsync whose present costs 5 ms.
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
    for (const Display& d : {Display{0, false, 6}, Display{60, true, 5}}) {
        for (const Case& c : cases) {
            test::GameHarness h;
            h.hp.display.Pace(h.hp.clock, d.hz, d.vsync, d.presentMs / 1000);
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
                EXPECT_NEAR((shown[k] - shown[k - 1]) * 1000, c.ticksPerFrame * kTick, 1e-3)
                    << Name(d) << ", " << c.name << ", frame " << k;
            }
        }
    }
}

}  // namespace
}  // namespace kelvo

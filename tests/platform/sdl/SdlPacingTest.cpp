// The real back end on SDL's dummy video driver, which has no vsync: its
// flips are paced by the 60 Hz clock, so they never come faster than sixty
// a second, on every screen whether or not it sleeps, and the game's sleep
// holds them for the ticks it gives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/sdl/SdlPlatform.h"

namespace kelvo::sdl {
namespace {

// The game's sleep is counted in refreshes of the 60 Hz display: 11 ms
// keeps a flip on every tick, 17 ms takes two.
TEST(SdlPacing, FlipsOnADisplayWithoutVsyncComeOnTheTicksTheGameDelayGives) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const struct {
        int32_t delayMs;  // below 0: no sleep
        int ticks;
    } cases[] = {{-1, 1}, {11, 1}, {17, 2}};
    for (const auto& c : cases) {
        SdlPlatform sdl(Options({.fullscreen = false}));
        Platform& p = sdl.Get();
        ASSERT_TRUE(p.display.Open(640, 480, 16));
        using Steady = std::chrono::steady_clock;
        const auto start = Steady::now();
        // The first flip starts the clock; the 16th goes on the tick 15
        // frames after it.
        for (int k = 0; k <= 15; ++k) {
            p.display.Flip();
            if (c.delayMs >= 0) p.clock.Sleep(c.delayMs);
            if (k < 15) {
                EXPECT_TRUE(p.display.PumpEvents());
            }
        }
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        EXPECT_GE(ms, 15 * c.ticks * 1000.0 / 60 - 0.5) << "delay " << c.delayMs;
        EXPECT_LT(ms, 15 * c.ticks * 1000.0 / 60 + 200) << "delay " << c.delayMs;
    }
}

}  // namespace
}  // namespace kelvo::sdl

// The real back end on SDL's dummy video driver, which has no vsync: its
// flips are paced by the 60 Hz clock, so they never come faster than sixty
// a second, on every screen whether or not it sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/sdl/SdlPlatform.h"

namespace kelvo::sdl {
namespace {

TEST(SdlPacing, FlipsOnADisplayWithoutVsyncComeNoFasterThanSixtyASecond) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlPlatform sdl(SdlOptions{true, false});
    Platform& p = sdl.Get();
    ASSERT_TRUE(p.display.Open(640, 480, 16));
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    // The first flip starts the clock; the 31st goes on its 30th tick.
    for (int k = 0; k <= 30; ++k) {
        p.display.Flip();
        if (k % 2) p.clock.Sleep(0);
        EXPECT_TRUE(p.display.PumpEvents());
    }
    const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    EXPECT_GE(ms, 30 * 1000.0 / 60 - 0.5);
}

}  // namespace
}  // namespace kelvo::sdl

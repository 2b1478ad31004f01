// The mix as the player hears it: the busy demo fixture (three levels of
// dense play, dozens of sounds at once) replayed with the real sound device
// on SDL's disk driver, which writes what would go to the speakers into a
// file. The sound is stepped with the game, a sixtieth of a second of it for
// every pass, so sounds overlap as they did in play. Hardly any sample may
// reach full scale, and the mix must still be as loud as its sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/DemoRunner.h"
#include "base/Failure.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

namespace kelvo::sdl {
namespace {

struct Levels {
    int64_t samples = 0, atFullScale = 0;
    int32_t peak = 0;
};

Levels Measure(const std::string& raw) {
    Levels m;
    for (size_t k = 0; k + 1 < raw.size(); k += 2) {
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(raw[k]) | (static_cast<uint8_t>(raw[k + 1]) << 8));
        const int32_t a = s < 0 ? -int32_t{s} : s;
        m.peak = std::max(m.peak, a);
        m.atFullScale += a >= 32767;
        ++m.samples;
    }
    return m;
}

TEST(SdlMix, TheBusyFixtureHardlyEverReachesFullScale) {
    test::TestFolder out(false);
    const std::string file = out.File("busy.raw");
    const test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const test::ScopedEnv disk("SDL_DISKAUDIOFILE", file.c_str());
    // The disk driver takes the next buffer at once; the test paces it.
    const test::ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    const demo::Demo d = demo::Load(KELVO_SOURCE_DIR "/tests/fixtures/busy.demo");
    PlaybackTable table(d);
    headless::HeadlessPlatform hp(KELVO_SOURCE_DIR "/assets");
    SdlAudio audio;
    {
        Platform base = table.On(Platform{hp.display, hp.keyboard, hp.mouse, audio, hp.clock, hp.random, hp.messageBox,
                                          hp.Get().programFolder, hp.Get().highScoresFile});
        SoundMix& mix = audio.Mix();
        auto hold = mix.Hold();
        demo::PlaybackOptions options;
        options.honourSleep = false;
        options.onPass = [&](int64_t pass) {
            const auto due = static_cast<uint64_t>(pass) * SoundMix::kRate / 60;
            if (mix.Mixed() >= due) return;
            hold.unlock();
            const bool mixed = mix.WaitForMixed(due);
            hold.lock();
            if (!mixed) throw GameFailure("the mix stopped at pass " + std::to_string(pass));
        };
        demo::Playback playback(base, d, options);
        frmKelvo game(playback.Get());
        const GameEnd end = RunToEnd(game);
        ASSERT_EQ(end.status, 0) << end.message;
        // The sounds of the last passes play out.
        hold.unlock();
        ASSERT_TRUE(mix.WaitForMixed(mix.Mixed() + SoundMix::kRate));
        audio.Close();
    }
    const Levels m = Measure(test::ReadFile(file));
    const double seconds = static_cast<double>(m.samples) / 2 / SoundMix::kRate;
    const double share = static_cast<double>(m.atFullScale) / static_cast<double>(m.samples);
    std::printf("busy fixture: %.1f s of sound, %lld of %lld samples at full scale (%.4f %%), peak %d\n", seconds,
                static_cast<long long>(m.atFullScale), static_cast<long long>(m.samples), 100 * share, m.peak);
    EXPECT_GT(seconds, 200) << "the fixture's four minutes were not played";
    EXPECT_LE(share, 0.0001);
    // As loud as its sounds, whose peaks are at 0.72 of full scale: the
    // limit was not bought by turning everything down.
    EXPECT_GT(m.peak, 32767 * 7 / 10);
}

}  // namespace
}  // namespace kelvo::sdl

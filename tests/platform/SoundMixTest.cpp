// The desktop's mix: a sound alone comes out as it went in (late by the
// limiter's look-ahead), sounds that pile up never pass the threshold and
// come down smoothly, the volume and mute reach every voice, voices are
// added when all are busy and freed when their sound ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SoundMix.h"

namespace kelvo {
namespace {

constexpr size_t kLate = Limiter::kLookahead;

// Interleaved stereo frames of a tone at `level` of full scale.
std::vector<int16_t> Tone(size_t frames, double level, double hz = 440) {
    std::vector<int16_t> s(2 * frames);
    for (size_t f = 0; f < frames; ++f) {
        const double v = level * 32767 * std::sin(2 * 3.141592653589793 * hz * static_cast<double>(f) / 22050);
        s[2 * f] = s[2 * f + 1] = static_cast<int16_t>(std::lrint(v));
    }
    return s;
}

std::vector<int16_t> Mixed(SoundMix& mix, size_t frames, size_t buffer = 512) {
    std::vector<int16_t> out(2 * frames);
    for (size_t at = 0; at < frames; at += buffer) mix.Mix(out.data() + 2 * at, std::min(buffer, frames - at));
    return out;
}

int32_t Peak(const std::vector<int16_t>& s, size_t from = 0) {
    int32_t p = 0;
    for (size_t k = from; k < s.size(); ++k) p = std::max(p, std::abs(int32_t{s[k]}));
    return p;
}

TEST(SoundMix, ASoundAloneComesOutAsItIs) {
    // The game's waves peak at 0.72 of full scale; this one a little higher.
    const std::vector<int16_t> tone = Tone(4000, 0.85);
    SoundMix mix;
    ASSERT_TRUE(mix.Start(tone.data(), 4000, false));
    const std::vector<int16_t> out = Mixed(mix, 4000 + kLate + 100);
    for (size_t k = 0; k < 2 * kLate; ++k) ASSERT_EQ(out[k], 0) << "sample " << k;
    for (size_t k = 0; k < tone.size(); ++k) ASSERT_EQ(out[2 * kLate + k], tone[k]) << "sample " << k;
    EXPECT_EQ(Peak(out, 2 * (kLate + 4000)), 0);
    EXPECT_EQ(mix.Playing(), 0) << "a finished sound kept its voice";
}

TEST(SoundMix, SoundsThatPileUpStayUnderTheThresholdAndComeDownSmoothly) {
    const std::vector<int16_t> tone = Tone(22050, 0.72, 150);
    SoundMix mix;
    // One sound, then 30 more of it at once a tenth of a second later: their
    // sum is twenty times full scale.
    mix.Start(tone.data(), 22050, false);
    std::vector<int16_t> out = Mixed(mix, 2205);
    for (int k = 0; k < 30; ++k) mix.Start(tone.data(), 22050, false);
    const std::vector<int16_t> rest = Mixed(mix, 22050);
    out.insert(out.end(), rest.begin(), rest.end());
    const int32_t limit = static_cast<int32_t>(std::ceil(Limiter::kThreshold * 32767));
    EXPECT_LE(Peak(out), limit);
    EXPECT_GT(Peak(out), limit * 95 / 100) << "the pile was turned down too far";
    // The gain came down before the pile came out, in small steps: over the
    // look-ahead, the first sound alone comes out, at out / in.
    const size_t pile = 2205 + kLate;  // the frame where the pile comes out
    float last = 1.0f;
    for (size_t f = pile - kLate + 1; f <= pile; ++f) {
        const int16_t in = tone[2 * (f - kLate)];
        if (std::abs(in) < 2000) continue;
        const float gain = static_cast<float>(out[2 * f]) / in;
        EXPECT_LE(gain, last + 0.002f) << "the gain rose at frame " << f;
        EXPECT_GE(gain, last - 2.0f / kLate) << "the gain fell in a step at frame " << f;
        last = gain;
    }
    EXPECT_LT(last, 0.5f) << "the gain had not come down when the pile came out";
}

TEST(SoundMix, VolumeAndMuteReachEverySound) {
    // Two of them stay below the threshold at full volume.
    const std::vector<int16_t> tone = Tone(22050, 0.4);
    struct Case {
        int32_t volume;
        bool mute;
        double gain;
    } cases[] = {{100, false, 1.0}, {50, false, 0.25}, {0, false, 0.0}, {100, true, 0.0}, {80, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << (c.mute ? " muted" : ""));
        SoundMix mix;
        mix.SetVolume(c.volume, c.mute);
        mix.Start(tone.data(), 22050, false);
        mix.Start(tone.data(), 22050, false);
        // Past the first buffer, where the volume fades to its setting.
        const std::vector<int16_t> out = Mixed(mix, 8000);
        const double want = c.gain * Peak(tone) * 2;
        EXPECT_NEAR(Peak(out, 2 * 1024), want, 2);
    }
}

TEST(SoundMix, MoreSoundsThanVoicesCutNoneOffAndFinishedOnesFreeTheirs) {
    const std::vector<int16_t> blip = Tone(100, 0.01);
    SoundMix mix;
    const size_t n = SoundMix::kFirstVoices * 2 + 10;
    for (size_t k = 0; k < n; ++k) ASSERT_TRUE(mix.Start(blip.data(), 100, false));
    mix.Start(blip.data(), 100, true);
    EXPECT_EQ(mix.Playing(), static_cast<int32_t>(n + 1));
    EXPECT_GE(mix.Voices(), n + 1);
    Mixed(mix, 300);
    EXPECT_EQ(mix.Playing(), 1) << "the looping sound stopped, or finished ones kept their voices";
    const size_t voices = mix.Voices();
    for (int k = 0; k < 10; ++k) mix.Start(blip.data(), 100, false);
    EXPECT_EQ(mix.Voices(), voices) << "free voices were not used again";
    mix.StopAll();
    EXPECT_EQ(mix.Playing(), 0);
    EXPECT_EQ(mix.Mixed(), 300u);
}

}  // namespace
}  // namespace kelvo

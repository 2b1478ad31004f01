// Sound effects, synthesised sample by sample: 22050 Hz, 16-bit, stereo PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Art.h"
#include "DetMath.h"
#include "base/LittleEndian.h"

namespace kelvo::assets {
namespace {

constexpr int kRate = 22050;
// Peak level after normalising; leaves headroom when several effects play at once.
constexpr double kPeak = 0.72;

struct Stereo {
    std::vector<double> left, right;
    explicit Stereo(double seconds)
        : left(static_cast<std::size_t>(seconds * kRate)), right(static_cast<std::size_t>(seconds * kRate)) {}
    std::size_t Size() const { return left.size(); }
};

double Tanh(double x) { return 1.0 - 2.0 / (Exp(2.0 * x) + 1.0); }

// Soft saturation: tames the noise peaks so the body of a blast can be louder.
void Saturate(Stereo& s, double drive) {
    double peak = 0.0;
    for (std::size_t i = 0; i < s.Size(); ++i) peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
    if (peak <= 0) return;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        s.left[i] = Tanh(drive * s.left[i] / peak);
        s.right[i] = Tanh(drive * s.right[i] / peak);
    }
}

// Scales to the target peak and ramps both ends to silence so playback never clicks.
void Finish(Stereo& s, double fadeInSec, double fadeOutSec) {
    double peak = 0.0;
    for (std::size_t i = 0; i < s.Size(); ++i) peak = std::max({peak, std::abs(s.left[i]), std::abs(s.right[i])});
    const double gain = peak > 0 ? kPeak / peak : 0.0;
    const double n = static_cast<double>(s.Size());
    const double in = fadeInSec * kRate;
    const double out = fadeOutSec * kRate;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        double g = gain;
        if (i < in) g *= i / in;
        const double fromEnd = n - 1 - static_cast<double>(i);
        if (fromEnd < out) g *= fromEnd / out;
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

std::vector<std::uint8_t> EncodeWav(const Stereo& s) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.Size() * 4);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto u16 = [&](std::uint32_t v) { AppendLe(out, static_cast<std::uint16_t>(v)); };
    auto u32 = [&](std::uint32_t v) { AppendLe(out, v); };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    tag("data");
    u32(dataBytes);
    auto sample = [&](double v) {
        const long q = std::lround(Clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q))));
    };
    for (std::size_t i = 0; i < s.Size(); ++i) {
        sample(s.left[i]);
        sample(s.right[i]);
    }
    return out;
}

// One-pole low-pass coefficient for a cutoff frequency.
double LowPassCoefficient(double cutoff) { return 1.0 - Exp(-kTwoPi * cutoff / kRate); }

// Band-limited-ish square made of its first odd harmonics, softer than a raw square.
double SoftSquare(double phase) {
    return Sin(phase) + Sin(3 * phase) / 3.0 + Sin(5 * phase) / 5.0 + Sin(7 * phase) / 7.0;
}

}  // namespace

std::vector<std::uint8_t> MakeShotWav() {
    // A bright zap: a fast downward sweep, slightly detuned between the ears.
    Stereo s(0.13);
    double phaseL = 0.0, phaseR = 0.0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double freq = 320.0 + 2100.0 * Exp(-t * 26.0);
        phaseL += kTwoPi * freq / kRate;
        phaseR += kTwoPi * freq * 1.012 / kRate;
        const double env = Exp(-t * 20.0);
        // Blend from buzzy to pure as the sweep falls, which sounds like the beam thinning out.
        const double buzz = Exp(-t * 30.0);
        s.left[i] = env * (buzz * SoftSquare(phaseL) * 0.6 + (1 - buzz * 0.6) * Sin(phaseL));
        s.right[i] = env * (buzz * SoftSquare(phaseR) * 0.6 + (1 - buzz * 0.6) * Sin(phaseR));
    }
    Finish(s, 0.003, 0.012);
    return EncodeWav(s);
}

std::vector<std::uint8_t> MakeEnemyShotWav() {
    // A low, round blip: a triangle-ish tone that bends down, with a wobble.
    Stereo s(0.15);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double freq = (240.0 + 300.0 * Exp(-t * 18.0)) * (1.0 + 0.04 * Sin(kTwoPi * 38.0 * t));
        phase += kTwoPi * freq / kRate;
        const double tri = Sin(phase) - Sin(3 * phase) / 9.0 + Sin(5 * phase) / 25.0;
        const double pulse = SoftSquare(phase * 0.5) * 0.25;
        const double env = Smooth(0.0, 0.01, t) * Exp(-t * 14.0);
        const double v = env * (tri + pulse);
        s.left[i] = v;
        // A hair of delay on one side widens it a little.
        s.right[i] = i >= 6 ? s.left[i - 6] * 0.9 + v * 0.1 : v * 0.1;
    }
    Finish(s, 0.004, 0.015);
    return EncodeWav(s);
}

std::vector<std::uint8_t> MakeSmallExplosionWav() {
    // Crunchy burst: sample-and-hold noise whose hold time grows, so the grain coarsens.
    Stereo s(0.3);
    Rng rng(0xB00Au);
    double heldL = 0, heldR = 0, lpL = 0, lpR = 0, thump = 0;
    double hold = 0.0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double holdLen = 1.0 + t * 40.0;
        hold += 1.0;
        if (hold >= holdLen) {
            hold = 0.0;
            const double common = rng.Range(-1, 1);
            heldL = 0.7 * common + 0.3 * rng.Range(-1, 1);
            heldR = 0.7 * common + 0.3 * rng.Range(-1, 1);
        }
        const double a = LowPassCoefficient(5000.0 * Exp(-t * 6.0) + 300.0);
        lpL += a * (heldL - lpL);
        lpR += a * (heldR - lpR);
        thump += kTwoPi * (60.0 + 90.0 * Exp(-t * 25.0)) / kRate;
        const double env = Exp(-t * 13.0);
        const double body = Sin(thump) * Exp(-t * 22.0) * 0.6;
        s.left[i] = env * lpL + body;
        s.right[i] = env * lpR + body;
    }
    Saturate(s, 1.8);
    Finish(s, 0.002, 0.03);
    return EncodeWav(s);
}

std::vector<std::uint8_t> MakeBigExplosionWav() {
    // A deep boom: falling sub thump, darkening rumble and early crackle.
    Stereo s(0.95);
    Rng rng(0xB16Bu);
    double lp1L = 0, lp1R = 0, lp2L = 0, lp2R = 0, thump = 0, crackle = 0;
    for (std::size_t i = 0; i < s.Size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double common = rng.Range(-1, 1);
        const double nL = 0.6 * common + 0.4 * rng.Range(-1, 1);
        const double nR = 0.6 * common + 0.4 * rng.Range(-1, 1);
        // Two low-pass stages with a sweeping cutoff make the rumble darken as it decays.
        const double a = LowPassCoefficient(1800.0 * Exp(-t * 5.0) + 140.0);
        lp1L += a * (nL - lp1L);
        lp1R += a * (nR - lp1R);
        lp2L += a * (lp1L - lp2L);
        lp2R += a * (lp1R - lp2R);
        thump += kTwoPi * (32.0 + 60.0 * Exp(-t * 9.0)) / kRate;
        // Sparse crackle during the first third.
        if (t < 0.35 && rng.Uniform() < 0.004) crackle = rng.Range(0.5, 1.0) * (rng.Uniform() < 0.5 ? -1 : 1);
        crackle *= 0.93;
        const double rumbleEnv = Smooth(0.0, 0.02, t) * Exp(-t * 3.6) * (1.0 + 0.25 * Sin(kTwoPi * 7.0 * t));
        const double boom = Sin(thump) * Smooth(0.0, 0.008, t) * Exp(-t * 5.5) * 1.1;
        s.left[i] = rumbleEnv * lp2L * 5.0 + boom + crackle * 0.35;
        s.right[i] = rumbleEnv * lp2R * 5.0 + boom + crackle * 0.3;
    }
    Saturate(s, 2.2);
    Finish(s, 0.004, 0.08);
    return EncodeWav(s);
}

}  // namespace kelvo::assets

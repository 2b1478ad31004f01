// Deterministic maths for the asset generator.
// The generated files are committed and compared byte for byte, so nothing here may
// depend on the C library's transcendental functions, which differ between versions.
#pragma once

#include <cmath>
#include <cstdint>

namespace kelvo::assets {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Sine from a range-reduced Taylor series; std::fmod and basic arithmetic are exact
// IEEE operations, so the result is the same everywhere.
inline double Sin(double x) {
    // fmod keeps the sign of x, so one turn either way is enough to bring r within -pi..pi.
    double r = std::fmod(x, kTwoPi);
    if (r > kPi) r -= kTwoPi;
    if (r < -kPi) r += kTwoPi;
    // Reflecting about a quarter turn leaves the sine unchanged and shrinks r to at most pi/2,
    // where the series converges quickly.
    if (r > kPi / 2) r = kPi - r;
    if (r < -kPi / 2) r = -kPi - r;
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 11; ++n) {
        // Each term is built from the last; n = 1 turns r into -r^3/6.
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double Cos(double x) { return Sin(x + kPi / 2); }

inline double Exp(double x) {
    constexpr double kLn2 = 0.69314718055994530942;
    if (x < -700.0) return 0.0;
    // Splits x into k * ln 2 + r with r at most about 0.35 in size, so the series stays short and
    // ldexp supplies the factor 2^k. For x = 1, k is 1 and r about 0.307.
    const double k = std::floor(x / kLn2 + 0.5);
    const double r = x - k * kLn2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 18; ++n) {
        term *= r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

inline double Log(double x) {
    int e = 0;
    const double m = std::frexp(x, &e);  // m in [0.5, 1)
    // Uses ln m = 2 atanh(z), with z between -1/3 and 0. For x = 8, m is 0.5 and e is 4, giving
    // -ln 2 + 4 ln 2. The argument must be positive.
    const double z = (m - 1.0) / (m + 1.0);
    const double z2 = z * z;
    double term = z;
    double sum = 0.0;
    for (int n = 0; n < 24; ++n) {
        sum += term / (2 * n + 1);
        term *= z2;
    }
    return 2.0 * sum + e * 0.69314718055994530942;
}

inline double Pow(double base, double exponent) {
    // Logarithms need a positive base; anything else yields 0, even with exponent 0.
    if (base <= 0.0) return 0.0;
    return Exp(exponent * Log(base));
}

inline double Atan(double x) {
    if (x < 0) return -Atan(-x);
    // The sign and reciprocal identities leave only 0..1 for the series.
    if (x > 1.0) return kPi / 2 - Atan(1.0 / x);
    // Two half-angle reductions bring |x| below tan(pi/16), where the series is short.
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    const double x2 = x * x;
    double term = x;
    double sum = 0.0;
    for (int n = 0; n < 14; ++n) {
        sum += term / (2 * n + 1);
        term *= -x2;
    }
    // Each reduction halved the angle, so the sum is scaled by 4. For x = 1 the series sees about
    // 0.199.
    return 4.0 * sum;
}

inline double Atan2(double y, double x) {
    if (x > 0) return Atan(y / x);
    // A quotient loses the quadrant, so the left half-plane is shifted by pi towards the sign of
    // y.
    if (x < 0) return y >= 0 ? Atan(y / x) + kPi : Atan(y / x) - kPi;
    if (y > 0) return kPi / 2;
    if (y < 0) return -kPi / 2;
    return 0.0;
}

inline double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Eases from 0 to 1 with flat ends; a quarter of the way gives 0.15625. The edges must differ.
inline double Smooth(double e0, double e1, double x) {
    const double t = Clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Fixed-seed generator (SplitMix64) so every run draws the same "random" details.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    // Every draw advances the state, so adding or reordering draws changes all later details from
    // that generator.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t state_;
};

// Keeps no state: a cell's value depends only on its coordinates and seed, whatever the visiting
// order. Negative coordinates wrap to unsigned.
inline double Hash2(int x, int y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343ull ^ static_cast<std::uint32_t>(y) * 0xD8163841ull ^
                      seed * 0xCB1AB31Full;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

// Smooth value noise in [0, 1).
inline double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor, unlike a cast, keeps cells even below zero: -0.25 lies in cell -1 at offset 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const double a = Hash2(ix, iy, seed);
    const double b = Hash2(ix + 1, iy, seed);
    const double c = Hash2(ix, iy + 1, seed);
    const double d = Hash2(ix + 1, iy + 1, seed);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

inline double Fbm(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0.0;
    double amp = 0.5;
    double norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the noise range. At least one
    // octave is required, or this is 0/0.
    return sum / norm;
}

}  // namespace kelvo::assets

// The one uniform generator on [0, 1). It starts from a fixed state, so the
// first game after every start looks the same, and is seeded from the clock.
#pragma once

#include <cstdint>

namespace kelvo {

class Random {
public:
    virtual ~Random() = default;
    virtual float Next() = 0;
    virtual void Seed(uint64_t seed) = 0;
};

// A 64-bit xorshift-multiply generator; 24 bits of it make each float, so
// every value is exactly representable and below 1.
class DefaultRandom : public Random {
public:
    static constexpr uint64_t kDefaultState = 0x853c49e6748fea9bULL;
    float Next() override {
        state_ += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
    }
    void Seed(uint64_t seed) override { state_ = seed; }

private:
    uint64_t state_ = kDefaultState;
};

}  // namespace kelvo

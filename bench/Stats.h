// What the pacing benchmarks share: a steady clock in seconds, and the p-th
// quantile (0..1) of frame intervals, nearest rank, as their lines print
// it (0 for no intervals).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelvo::bench {

inline double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[k];
}

}  // namespace kelvo::bench

// The p-th quantile (0..1) of frame intervals, nearest rank, as the pacing
// lines print it; 0 for no intervals.
#pragma once

#include <algorithm>
#include <vector>

namespace kelvo::bench {

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[k];
}

}  // namespace kelvo::bench

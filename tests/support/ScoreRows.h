// A score table's text of n rows, 10000 "P1" down to 1000 "P10", as the file
// holds it: the score tests' common starting table.
#pragma once

#include <string>

namespace kelvo::test {

inline std::string ScoreRows(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(1000 * (11 - i)) + ",\"P" + std::to_string(i) + "\"\r\n";
    return s;
}

}  // namespace kelvo::test

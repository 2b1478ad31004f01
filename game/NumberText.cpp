// The shortest decimal of a float, as the pause menu writes the game delay:
// too long to be inline in a header that every screen includes.
#include "game/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kelvo::numtext {

void AppendShortest(std::string& out, float v) {
    if (v == 0) {
        out += '0';  // also for -0
        return;
    }
    char buf[48];
    if (!std::isfinite(v)) {
        const int n = std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    // Scientific form gives the digits and the exponent: [-]d[.ddd]e±XX.
    // The fewest digits that read back as v, found by printf's correctly
    // rounded output (what std::to_chars would give, which not every
    // standard library has for floats).
    auto scientific = [&](int digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(v));
        return buf + n;
    };
    // At most seven digits: where even seven do not read back, the
    // seven-digit form is the one written.
    const char* written = buf;
    for (int digits = 1; digits <= 7; ++digits) {
        written = scientific(digits);
        if (std::strtof(buf, nullptr) == v) break;
    }
    char digitBuf[24];
    auto split = [&](const char* end, std::string_view* digits, int* exponent, bool* negative) {
        const char* p = buf;
        *negative = *p == '-';
        if (*negative) ++p;
        const char* e = p;
        while (e < end && *e != 'e') ++e;
        size_t n = 0;
        for (const char* q = p; q < e; ++q) {
            if (*q != '.') digitBuf[n++] = *q;
        }
        while (n > 1 && digitBuf[n - 1] == '0') --n;
        *digits = std::string_view(digitBuf, n);
        int x = 0;
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, x);
        *exponent = x;
    };
    std::string_view digits;
    int exponent = 0;
    bool negative = false;
    split(written, &digits, &exponent, &negative);
    if (negative) out += '-';
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits);
        return;
    }
    // exponent + 1 digits before the point.
    const int whole = exponent + 1;
    if (n <= whole) {
        out.append(digits);
        out.append(static_cast<size_t>(whole - n), '0');
    } else {
        out.append(digits.substr(0, static_cast<size_t>(whole)));
        out += '.';
        out.append(digits.substr(static_cast<size_t>(whole)));
    }
}

}  // namespace kelvo::numtext

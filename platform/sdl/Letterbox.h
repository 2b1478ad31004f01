// Where the picture goes in the window: as large as fits with its aspect
// kept, centred, the rest black. With integer scaling only whole multiples
// are used, so every picture pixel is the same number of window pixels; a
// window smaller than the picture still shows all of it, shrunk.
#pragma once

#include <algorithm>
#include <cstdint>

#include "media/Surface.h"

namespace kelvo::sdl {

inline Rect LetterboxRect(int windowW, int windowH, int picW, int picH, bool integer) {
    if (windowW <= 0 || windowH <= 0 || picW <= 0 || picH <= 0) return Rect{};
    int64_t w = 0, h = 0;
    const int64_t k = std::min(windowW / picW, windowH / picH);
    if (integer && k >= 1) {
        w = int64_t{picW} * k;
        h = int64_t{picH} * k;
    } else if (int64_t{windowW} * picH <= int64_t{windowH} * picW) {
        // Narrower than the picture: full width, bars above and below.
        w = windowW;
        h = std::max<int64_t>(1, (int64_t{windowW} * picH * 2 + picW) / (2 * int64_t{picW}));
    } else {
        h = windowH;
        w = std::max<int64_t>(1, (int64_t{windowH} * picW * 2 + picH) / (2 * int64_t{picH}));
    }
    const int32_t left = static_cast<int32_t>((windowW - w) / 2), top = static_cast<int32_t>((windowH - h) / 2);
    return Rect{left, top, static_cast<int32_t>(left + w), static_cast<int32_t>(top + h)};
}

}  // namespace kelvo::sdl

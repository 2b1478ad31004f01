// Where the picture goes in the window: as large as fits with its aspect
// kept, centred, the rest black. With integer scaling only whole multiples
// are used, so every picture pixel is the same number of window pixels; a
// window smaller than the picture still shows all of it, shrunk. The pointer
// in a window reads the same place backwards: which picture pixel lies under
// a point of the window.
#pragma once

#include <algorithm>
#include <cstdint>

#include "media/Surface.h"

namespace kelvo {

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

// Sharp scaling first blows the picture up by this whole factor with nearest
// pixels, then scales it smoothly to `shown`. The factor is the first one at
// or above the size shown, so the smooth step only ever shrinks and blends
// at most one screen pixel at the border of two picture pixels: crisp at any
// size, without the uneven pixels of nearest scaling by 1.6. 1 where the
// picture is shown at its own size or smaller; never above kMaxSharpFactor.
constexpr int32_t kMaxSharpFactor = 8;
inline int32_t SharpFactor(const Rect& shown, int picW, int picH) {
    if (shown.Empty() || picW <= 0 || picH <= 0) return 1;
    const int64_t kx = (int64_t{shown.Width()} + picW - 1) / picW, ky = (int64_t{shown.Height()} + picH - 1) / picH;
    return static_cast<int32_t>(std::clamp<int64_t>(std::max(kx, ky), 1, kMaxSharpFactor));
}

struct Position {
    int32_t x = 0, y = 0;
    bool operator==(const Position&) const = default;
};

// The picture pixel under the window point (x, y), where the picture is shown
// at `shown` (both in the window's pixels). A point off the picture (on a
// bar, or outside the window) gives the nearest pixel of its edge, where the
// tip of the game's pointer still shows.
inline Position PictureAt(int32_t x, int32_t y, const Rect& shown, int picW, int picH) {
    if (shown.Empty()) return {};
    const auto along = [](int64_t v, int32_t from, int32_t length, int pic) {
        return static_cast<int32_t>(std::clamp<int64_t>((v - from) * pic / length, 0, pic - 1));
    };
    return {along(x, shown.left, shown.Width(), picW), along(y, shown.top, shown.Height(), picH)};
}

// The window point at the middle of picture pixel (x, y): where the system
// pointer goes to stand on the game's.
inline Position WindowAt(int32_t x, int32_t y, const Rect& shown, int picW, int picH) {
    if (picW <= 0 || picH <= 0) return {};
    return {static_cast<int32_t>(shown.left + (int64_t{x} * 2 + 1) * shown.Width() / (2 * int64_t{picW})),
            static_cast<int32_t>(shown.top + (int64_t{y} * 2 + 1) * shown.Height() / (2 * int64_t{picH}))};
}

}  // namespace kelvo

// The game's pointer in a window, under the system pointer. The game reads
// the mouse as relative motion and moves its own pointer by
// kPointerPixelsPerCount pixels a count, kept on the screen (GeInput); a
// window gives it the counts that bring its pointer to the picture pixel
// under the system pointer. The follower keeps a copy of where the game's
// pointer is, moved by every count the game is given, full screen too, so
// that the two never drift apart.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/ScreenSize.h"
#include "platform/Input.h"
#include "platform/Letterbox.h"

namespace kelvo {

struct Counts {
    int32_t dx = 0, dy = 0;
};

class PointerFollower {
public:
    // Motion the game is given as it came (full screen).
    void Gave(int32_t dx, int32_t dy) {
        x_ = Moved(x_, dx, kScreenWidth);
        y_ = Moved(y_, dy, kScreenHeight);
    }
    // The counts that take the game's pointer to picture point p, or to the
    // pixel before it where whole counts cannot reach it.
    Counts To(Position p) {
        const Counts c{Toward(x_, p.x), Toward(y_, p.y)};
        Gave(c.dx, c.dy);
        return c;
    }
    // The counts that take the game's pointer to the picture pixel under
    // window point w, the picture shown at `shown` in the window.
    Counts Under(Position w, const Rect& shown) { return To(PictureAt(w.x, w.y, shown, kScreenWidth, kScreenHeight)); }
    // Where the game's pointer is.
    Position At() const { return {x_, y_}; }
    // The window point over the game's pointer, the picture shown at `shown`.
    Position InWindow(const Rect& shown) const { return WindowAt(x_, y_, shown, kScreenWidth, kScreenHeight); }

private:
    static int32_t Moved(int32_t at, int32_t counts, int32_t last) {
        return static_cast<int32_t>(std::clamp<int64_t>(at + int64_t{kPointerPixelsPerCount} * counts, 0, last));
    }
    static int32_t Toward(int32_t at, int32_t to) {
        const int32_t d = to - at;
        return d >= 0 ? d / kPointerPixelsPerCount : -((-d + kPointerPixelsPerCount - 1) / kPointerPixelsPerCount);
    }

    int32_t x_ = 0, y_ = 0;  // the game's pointer starts at the top-left corner
};

}  // namespace kelvo

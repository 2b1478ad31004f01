// Game controllers as keys. The game only reads the keyboard snapshot, so a
// controller plays it by pressing keys there: the d-pad and the left stick are
// the arrows, the south button is Space, Start is Return; and each of its
// buttons and directions also presses a byte of its own (pad:: in Input.h),
// for the screens that read a controller as such. Each controller is kept
// apart by its id, so two controllers, or the d-pad and the stick of one,
// hold a key down as long as any of them does, and a controller pulled out
// lets go of everything it held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace kelvo {

enum class PadButton { DpadUp, DpadDown, DpadLeft, DpadRight, South, East, West, North, Start, Other };
enum class PadAxis { LeftX, LeftY, Other };

class ControllerMap {
public:
    // A stick rests within about a quarter of its travel of the centre
    // without being touched; only beyond that does it press an arrow.
    static constexpr int32_t kDeadZone = 8000;

    void Added(int32_t pad);
    void Removed(int32_t pad);
    void Button(int32_t pad, PadButton button, bool down);
    // Axis values run from -32768 to 32767; negative is left or up.
    void Axis(int32_t pad, PadAxis axis, int32_t value);
    // Everything held is let go, as when the window loses the focus.
    void ReleaseAll();

    // Sets the keys held by any controller; keys already down stay down.
    void Apply(KeySnapshot& keys) const;

    size_t Count() const { return pads_.size(); }

private:
    struct Pad {
        int32_t id = 0;
        bool up = false, down = false, left = false, right = false;
        bool south = false, east = false, west = false, north = false, start = false;
        int32_t x = 0, y = 0;
    };
    Pad& Find(int32_t pad);

    std::vector<Pad> pads_;
};

}  // namespace kelvo

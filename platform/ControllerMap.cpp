/*
 * Keeps one record of held buttons and stick position per controller and turns them into key
 * presses only when Apply is called. Button and Axis overwrite fields in the record Find returns.
 * Apply only ever sets bytes, so a key comes up again only if the caller passes a snapshot in
 * which it is not already down.
 */
#include "platform/ControllerMap.h"

#include <algorithm>

namespace kelvo {

// The reference points into the vector, so it holds only until a record is added or removed.
ControllerMap::Pad& ControllerMap::Find(int32_t pad) {
    for (Pad& p : pads_) {
        if (p.id == pad) return p;
    }
    // Events of a controller whose arrival was not seen still count.
    pads_.push_back(Pad{});
    pads_.back().id = pad;
    return pads_.back();
}

// A second arrival of the same id keeps what it already holds.
void ControllerMap::Added(int32_t pad) { Find(pad); }

void ControllerMap::Removed(int32_t pad) {
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; }), pads_.end());
}

void ControllerMap::Button(int32_t pad, PadButton button, bool down) {
    // Leaving before Find keeps an unmapped button from creating a record.
    if (button == PadButton::Other) return;
    Pad& p = Find(pad);
    switch (button) {
        case PadButton::DpadUp: p.up = down; break;
        case PadButton::DpadDown: p.down = down; break;
        case PadButton::DpadLeft: p.left = down; break;
        case PadButton::DpadRight: p.right = down; break;
        case PadButton::South: p.south = down; break;
        case PadButton::East: p.east = down; break;
        case PadButton::West: p.west = down; break;
        case PadButton::North: p.north = down; break;
        case PadButton::Start: p.start = down; break;
        case PadButton::Other: break;
    }
}

void ControllerMap::Axis(int32_t pad, PadAxis axis, int32_t value) {
    if (axis == PadAxis::Other) return;
    Pad& p = Find(pad);
    (axis == PadAxis::LeftX ? p.x : p.y) = value;
}

void ControllerMap::ReleaseAll() {
    for (Pad& p : pads_) {
        // Without its id the cleared record would no longer match its controller's later events.
        const int32_t id = p.id;
        p = Pad{};
        p.id = id;
    }
}

void ControllerMap::Apply(KeySnapshot& keys) const {
    // A key of 0 presses only the controller's own byte.
    const auto press = [&](bool on, int32_t key, int32_t own) {
        if (!on) return;
        if (key) keys[static_cast<size_t>(key)] = kKeyDown;
        keys[static_cast<size_t>(own)] = kKeyDown;
    };
    for (const Pad& p : pads_) {
        // The comparison is strict: y at -8000 presses nothing, -8001 presses up.
        press(p.up || p.y < -kDeadZone, dik::UP, pad::UP);
        press(p.down || p.y > kDeadZone, dik::DOWN, pad::DOWN);
        press(p.left || p.x < -kDeadZone, dik::LEFT, pad::LEFT);
        press(p.right || p.x > kDeadZone, dik::RIGHT, pad::RIGHT);
        press(p.south, dik::SPACE, pad::SOUTH);
        press(p.start, dik::RETURN, pad::START);
        press(p.east, 0, pad::EAST);
        press(p.west, 0, pad::WEST);
        press(p.north, 0, pad::NORTH);
    }
}

}  // namespace kelvo

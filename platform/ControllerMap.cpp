/*
 * Remembers the buttons and stick of each controller by id and, when asked, lays them over a
 * keyboard snapshot as arrows, Space and Return. Events only update the remembered state; Apply
 * only presses keys and releases none, so the keyboard and several controllers add up.
 */
#include "platform/ControllerMap.h"

#include <algorithm>

namespace kelvo {

ControllerMap::Pad& ControllerMap::Find(int32_t pad) {
    for (Pad& p : pads_) {
        if (p.id == pad) return p;
    }
    // Events of a controller whose arrival was not seen still count.
    pads_.push_back(Pad{});
    pads_.back().id = pad;
    return pads_.back();
}

void ControllerMap::Added(int32_t pad) { Find(pad); }

void ControllerMap::Removed(int32_t pad) {
    // Forgetting the entry also lets go of whatever the controller held.
    pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; }), pads_.end());
}

void ControllerMap::Button(int32_t pad, PadButton button, bool down) {
    // Turned away before Find, which would otherwise create an entry for an unmapped button.
    if (button == PadButton::Other) return;
    Pad& p = Find(pad);
    switch (button) {
        case PadButton::DpadUp: p.up = down; break;
        case PadButton::DpadDown: p.down = down; break;
        case PadButton::DpadLeft: p.left = down; break;
        case PadButton::DpadRight: p.right = down; break;
        case PadButton::South: p.south = down; break;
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
        const int32_t id = p.id;
        // Clears buttons and stick but keeps the controller listed; a button still held counts
        // again only after a new event.
        p = Pad{};
        p.id = id;
    }
}

void ControllerMap::Apply(KeySnapshot& keys) const {
    for (const Pad& p : pads_) {
        // Stick up is negative, and a value exactly at the dead zone's edge presses nothing.
        if (p.up || p.y < -kDeadZone) keys[dik::UP] = kKeyDown;
        if (p.down || p.y > kDeadZone) keys[dik::DOWN] = kKeyDown;
        if (p.left || p.x < -kDeadZone) keys[dik::LEFT] = kKeyDown;
        if (p.right || p.x > kDeadZone) keys[dik::RIGHT] = kKeyDown;
        if (p.south) keys[dik::SPACE] = kKeyDown;
        if (p.start) keys[dik::RETURN] = kKeyDown;
    }
}

}  // namespace kelvo

// Game controllers through the Gamepad API, into the desktop's controller
// map (platform/ControllerMap.h): the d-pad or left stick as the arrows, the
// south button as Space, Start as Return, and the face buttons as the pad's
// own codes, which the start, high-score and name-entry screens read. The browser announces a pad when
// it is plugged in (or first pressed) and when it goes; its state is read
// once a pass, as the keyboard is.
#pragma once

#include <cstdint>

#include "platform/ControllerMap.h"

namespace kelvo::web {

// The browser's "standard" layout numbers buttons and axes the same on
// every pad it knows.
inline PadButton StandardButton(int index) {
    switch (index) {
        case 0: return PadButton::South;
        case 1: return PadButton::East;
        case 2: return PadButton::West;
        case 3: return PadButton::North;
        case 9: return PadButton::Start;
        case 12: return PadButton::DpadUp;
        case 13: return PadButton::DpadDown;
        case 14: return PadButton::DpadLeft;
        case 15: return PadButton::DpadRight;
        default: return PadButton::Other;
    }
}
inline PadAxis StandardAxis(int index) {
    return index == 0 ? PadAxis::LeftX : index == 1 ? PadAxis::LeftY : PadAxis::Other;
}
// The API's -1 to 1 as the map's -32768 to 32767.
inline int32_t AxisValue(double v) {
    const double c = v < -1 ? -1 : v > 1 ? 1 : v;
    return static_cast<int32_t>(c * 32767.0);
}

class WebGamepads {
public:
    WebGamepads();
    // The pads' buttons and sticks as keys in the snapshot.
    void Apply(KeySnapshot& keys);
    void ReleaseAll() { map_.ReleaseAll(); }

private:
    ControllerMap map_;
    int connected_ = 0;
};

}  // namespace kelvo::web

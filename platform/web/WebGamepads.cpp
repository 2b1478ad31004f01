#include "platform/web/WebGamepads.h"

#include <emscripten/html5.h>

namespace kelvo::web {

namespace {

// Counts the pads there; each pass reads what they hold.
EM_BOOL OnPad(int type, const EmscriptenGamepadEvent*, void* counter) {
    *static_cast<int*>(counter) += type == EMSCRIPTEN_EVENT_GAMEPADCONNECTED ? 1 : -1;
    return EM_FALSE;
}

}  // namespace

WebGamepads::WebGamepads() {
    emscripten_set_gamepadconnected_callback(&connected_, EM_TRUE, OnPad);
    emscripten_set_gamepaddisconnected_callback(&connected_, EM_TRUE, OnPad);
}

void WebGamepads::Apply(KeySnapshot& keys) {
    // Nothing to read (nor any of the API's work) while no pad is there.
    if (connected_ <= 0) {
        if (map_.Count() != 0) map_ = ControllerMap{};
        return;
    }
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int n = emscripten_get_num_gamepads();
    for (int pad = 0; pad < n; ++pad) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(pad, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) {
            map_.Removed(pad);
            continue;
        }
        for (int b = 0; b < state.numButtons && b < 64; ++b)
            map_.Button(pad, StandardButton(b), state.digitalButton[b]);
        for (int a = 0; a < state.numAxes && a < 64; ++a) map_.Axis(pad, StandardAxis(a), AxisValue(state.axis[a]));
    }
    map_.Apply(keys);
}

}  // namespace kelvo::web

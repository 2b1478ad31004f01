#include "platform/web/WebMouse.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/web/Canvas.h"

namespace kelvo::web {

namespace {

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(void, kelvo_set_paused, (int on), { KelvoPage.setPaused(!!on); });
// clang-format on

}  // namespace

void WebMouse::Pressed(int button) {
    if (paused_ && !inUse_) {
        Resume();
        return;
    }
    if (!Taken()) {
        // Asked for in the click's own handler, as browsers require.
        if (acquired_ && inUse_) emscripten_request_pointerlock(kCanvas, EM_TRUE);
        return;
    }
    const int i = button == 0 ? 0 : button == 2 ? 1 : 2;
    down_[i] = true;
    if (i < 2) pressed_[i] = true;
}

void WebMouse::LockChanged(bool active) {
    if (active) {
        locked_ = true;
        Resume();
    } else if (locked_) {
        locked_ = false;
        // Given back by us is no loss; taken by the browser is.
        if (!releasing_) paused_ = true;
        releasing_ = false;
        kelvo_set_paused(paused_);
    }
    Forget();
}

void WebMouse::Release() {
    if (!locked_ || releasing_) return;
    releasing_ = true;
    emscripten_exit_pointerlock();
}

void WebMouse::Resume() {
    paused_ = false;
    kelvo_set_paused(false);
}

}  // namespace kelvo::web

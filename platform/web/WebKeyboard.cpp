/*
 * Builds each snapshot in layers: held keys, page presses, pads, then the one-shot key.
 */
#include "platform/web/WebKeyboard.h"

#include <emscripten/html5.h>

namespace kelvo::web {

void WebKeyboard::ReadState(KeySnapshot& keys) {
    if (!acquired_) throw GameFailure("keyboard read failed: the keyboard is not acquired");
    keys = held_;
    // Cleared before the later layers, so PressOnce can still deliver Escape.
    if (escapeHidden_) keys[dik::ESCAPE] = 0;
    page.Apply(keys, emscripten_get_now());
    pads_.Apply(keys);
    if (once_ > 0 && once_ < 256) keys[static_cast<size_t>(once_)] = kKeyDown;
    once_ = 0;
}

}  // namespace kelvo::web

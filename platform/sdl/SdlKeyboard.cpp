#include "platform/sdl/SdlKeyboard.h"

#include <SDL.h>

#include "base/Failure.h"
#include "platform/Input.h"
#include "platform/sdl/KeyMap.h"

namespace kelvo::sdl {

void SdlKeyboard::ReadState(KeySnapshot& keys) {
    if (!acquired_) throw GameFailure("keyboard read failed: the keyboard is not acquired");
    // Taking the events (not only pumping them) brings in the
    // controllers' buttons and an Alt+Enter of this very moment.
    events_.Drain();
    int n = 0;
    const Uint8* state = SDL_GetKeyboardState(&n);
    keys.fill(0);
    for (int sc = 0; sc < n; ++sc) {
        if (!state[sc]) continue;
        const int dik = DikFromScancode(sc);
        if (dik > 0) keys[static_cast<size_t>(dik)] = kKeyDown;
    }
    if (events_.SwallowingReturn()) {
        if (SDL_SCANCODE_RETURN < n && state[SDL_SCANCODE_RETURN]) {
            keys[dik::RETURN] = 0;
        } else {
            events_.ReturnReleased();
        }
    }
    controllers_.map.Apply(keys);
}

}  // namespace kelvo::sdl

// How the player asked the real back end to start, and whom it tells when
// the player changes a setting while playing.
#pragma once

#include <functional>

#include "system/Settings.h"

namespace kelvo::sdl {

struct SdlOptions {
    // Window or full screen, the scaling, the volume and mute, for this run.
    Settings settings;
    bool sound = true;  // false: play silently, without a sound device
    // Told, with the settings as they are now, after Alt+Enter or a sound
    // key changed them. May be empty.
    std::function<void(const Settings&)> changed;
};

// Options that nobody is told about, as the tests make them.
inline SdlOptions Options(const Settings& settings, bool sound = true) {
    SdlOptions o;
    o.settings = settings;
    o.sound = sound;
    return o;
}

}  // namespace kelvo::sdl

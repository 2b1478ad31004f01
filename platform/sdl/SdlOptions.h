// How the player asked the real back end to start.
#pragma once

namespace kelvo::sdl {

struct SdlOptions {
    bool windowed = false;      // start in a 640 x 480 window instead of full screen
    bool integerScale = false;  // scale the picture by whole multiples only
    bool sound = true;          // false: play silently, without a sound device
};

}  // namespace kelvo::sdl

// The keyboard snapshot speaks DirectInput key codes (the PC scan-code
// numbers the game tests); SDL speaks USB scancodes. One table joins them.
#pragma once

namespace kelvo::sdl {

// The DirectInput key code of an SDL scancode, or 0 for a key without one.
int DikFromScancode(int sdlScancode);

}  // namespace kelvo::sdl

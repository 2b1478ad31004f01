// What Xlib reports about the connection to the X server. Left to itself,
// Xlib answers a server that goes away, or a request on a window destroyed
// under the game, by printing its own messages and ending the process from
// inside the library. Here the report is kept instead, and the display turns
// it into a failure at the next frame, so the game shuts down as it does for
// any other failure.
#pragma once

struct SDL_Window;

namespace kelvo::sdl::x11 {

// Before SDL's video starts, so that SDL's own error handler hands on to ours.
void Watch();
// Once the game's window exists: a broken connection to its server then
// returns into SDL, every further request on it doing nothing.
void WatchWindow(SDL_Window* window);
// What happened to the display, or null while it is there. Once it is lost,
// SDL must not be asked to take the window down: it would wait for the
// server's answer for ever.
const char* Lost();
// Lost() once SDL's own connection has been read from, for a request that
// failed without saying why (a message box whose helper died with the
// server). Before the game's window exists, a broken connection ends the
// program from here, with the one line that says the display was lost.
const char* Probe();

}  // namespace kelvo::sdl::x11

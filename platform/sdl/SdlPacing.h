// The SDL side of the frame pacing: what the display and the renderer can do
// (the display's rate, whether presents really wait for its refresh) made
// into a plan and set on the renderer, and the steady clock the pacing keeps
// time on.
#pragma once

#include <SDL.h>

#include "platform/FramePacer.h"

namespace kelvo::sdl {

// Chooses the plan for the window's display and sets the renderer up for it:
// a tick of n refreshes through the swap interval, presents that do not wait
// where the plan has no vsync. Call right after making the renderer, on the
// thread that made it.
PacingPlan SetUpPacing(SDL_Window* window, SDL_Renderer* renderer);

// The refreshes the next present waits for after the one before it (0: none);
// false where the driver does not take that interval. Only for a renderer
// whose plan has vsync (an OpenGL one).
bool SetSwapInterval(int refreshes);

// Seconds on the machine's steady clock, and a sleep until such a moment.
double SteadySeconds();
void SleepUntil(double seconds);

}  // namespace kelvo::sdl

/*
 * Pumps once per call; a lost display throws before the quit answer is given.
 */
#include "platform/sdl/SdlDisplay.h"

#include "system/Process.h"

namespace kelvo::sdl {

bool SdlDisplay::PumpEvents() {
    window_.Idle();
    events_.Drain();
    SdlWindow::ThrowIfLost();
    return !events_.QuitRequested() && !process::TerminationRequested();
}

}  // namespace kelvo::sdl

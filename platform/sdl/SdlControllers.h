// Game controllers: the d-pad or left stick as the arrows, the south button
// as Space, Start as Return (ControllerMap turns them into keys). They are a
// comfort, not a need: when their subsystem cannot start, the game plays on
// the keyboard alone.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/ControllerMap.h"
#include "platform/sdl/SdlPtr.h"

namespace kelvo::sdl {

class ControllerSubsystem {
public:
    ControllerSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {}
    ~ControllerSubsystem() {
        if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ControllerSubsystem(const ControllerSubsystem&) = delete;
    ControllerSubsystem& operator=(const ControllerSubsystem&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

// The controllers plugged in, opened as SDL announces them (those present at
// the start are announced too) and closed when they are pulled out; their
// buttons and sticks go into the map.
class SdlControllers {
public:
    explicit SdlControllers(const ControllerSubsystem& subsystem) : subsystem_(subsystem) {}

    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);

    static PadButton ButtonOf(Uint8 button);
    static PadAxis AxisOf(Uint8 axis);

    ControllerMap map;

private:
    const ControllerSubsystem& subsystem_;
    std::vector<std::pair<SDL_JoystickID, ControllerPtr>> open_;
};

}  // namespace kelvo::sdl

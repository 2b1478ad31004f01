/*
 * Keeps one open handle per connected controller and translates SDL's buttons and axes into the
 * pad's own. Added gets a device index, which can shift as devices come and go, so the list and
 * the map go by the instance id, the same id Removed looks up.
 */
#include "platform/sdl/SdlControllers.h"

namespace kelvo::sdl {

void SdlControllers::Added(int deviceIndex) {
    if (!subsystem_.Ok() || !SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device announced twice is opened and mapped only once.
    for (const auto& [openId, controller] : open_) {
        if (openId == id) return;
    }
    ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
    if (!controller) return;
    // Read from the opened handle, so the stored id is that of the device really open.
    const SDL_JoystickID openedId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
    open_.emplace_back(openedId, std::move(controller));
    map.Added(openedId);
}

void SdlControllers::Removed(SDL_JoystickID id) {
    for (auto it = open_.begin(); it != open_.end(); ++it) {
        if (it->first == id) {
            // Erasing closes the controller and invalidates the iterator, so the loop must stop
            // here.
            open_.erase(it);
            break;
        }
    }
    map.Removed(id);
}

PadButton SdlControllers::ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return PadButton::Other;
    }
}

// The right stick and the triggers come out as Other.
PadAxis SdlControllers::AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        default: return PadAxis::Other;
    }
}

}  // namespace kelvo::sdl

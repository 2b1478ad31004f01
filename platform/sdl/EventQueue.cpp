/*
 * Empties SDL's queue and routes events by type to the window, the pointer or the controllers. It
 * keeps two facts that outlast a Drain: a quit request, which is not cleared again, and the
 * swallowed Return, which stays until ReturnReleased.
 */
#include "platform/sdl/EventQueue.h"

namespace kelvo::sdl {

void EventQueue::Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                // SDL adds its own SDL_QUIT only when the last window closes.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) window_.DisplayChanged();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pointer_.FocusChanged(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    pointer_.FocusChanged(false);
                    // SDL lets the keyboard go on focus loss; the controllers too.
                    controllers_.map.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN:
                if ((e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                    (e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
                    window_.ToggleFullscreen();
                    pointer_.WindowModeChanged();
                    // Keypad Enter is a different key from the game's Return, so it needs no
                    // swallowing.
                    if (e.key.keysym.scancode == SDL_SCANCODE_RETURN) swallowReturn_ = true;
                }
                break;
            // SDL gives a device index here, but an instance id in the removed, button and axis
            // events.
            case SDL_CONTROLLERDEVICEADDED: controllers_.Added(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: controllers_.Removed(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                controllers_.map.Button(e.cbutton.which, SdlControllers::ButtonOf(e.cbutton.button),
                                        e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                controllers_.map.Axis(e.caxis.which, SdlControllers::AxisOf(e.caxis.axis), e.caxis.value);
                break;
            case SDL_MOUSEBUTTONDOWN: pointer_.ButtonDown(e.button.button); break;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports the opposite sign; negating it makes -1 count as 1.
                pointer_.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            case SDL_RENDER_DEVICE_RESET: window_.DeviceReset(); break;
            default: break;
        }
    }
}

}  // namespace kelvo::sdl

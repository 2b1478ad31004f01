/*
 * Empties SDL's event queue and hands each event to the window, pointer or controllers, while a
 * close request only sets a flag for others to read. Key presses go through KeyDown, which acts on
 * Alt+Enter and the sound keys and drops the rest. Both change the same copy of the settings, and
 * the callback hears of it only after the window or sound device has been dealt with.
 */
#include "platform/sdl/EventQueue.h"

#include "platform/SoundKeys.h"
#include "platform/sdl/KeyMap.h"

namespace kelvo::sdl {

void EventQueue::KeyDown(const SDL_KeyboardEvent& key) {
    // A held key sends repeats; without this, holding Alt+Enter would keep switching the screen
    // back and forth.
    if (key.repeat) return;
    const SDL_Scancode sc = key.keysym.scancode;
    if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT)) {
        window_.ToggleFullscreen();
        pointer_.WindowModeChanged();
        // Set even if the switch below turns out to have changed nothing, since the Return is held
        // down either way. The keypad's Enter does not set it.
        if (sc == SDL_SCANCODE_RETURN) swallowReturn_ = true;
        // The window is asked for its mode after the toggle; if that equals the stored setting,
        // there is nothing to report.
        if (settings_.fullscreen == window_.Fullscreen()) return;
        settings_.fullscreen = window_.Fullscreen();
    } else if (const SoundKey k = SoundKeyOf(DikFromScancode(sc)); k != SoundKey::None) {
        ApplySoundKey(k, kVolumeStep, settings_.volume, settings_.mute);
        // Without a sound device the new volume is still stored and reported below.
        if (audio_) audio_->SetVolume(settings_.volume, settings_.mute);
    } else {
        return;
    }
    if (changed_) changed_(settings_);
}

void EventQueue::Drain() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) window_.DisplayChanged();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pointer_.FocusChanged(true);
                if (e.window.event == SDL_WINDOWEVENT_ENTER) pointer_.Entered();
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.Left();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    pointer_.FocusChanged(false);
                    // SDL lets the keyboard go on focus loss; the controllers too.
                    controllers_.map.ReleaseAll();
                }
                break;
            case SDL_KEYDOWN: KeyDown(e.key); break;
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
            case SDL_MOUSEMOTION: pointer_.Moved(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN: pointer_.ButtonDown(e.button.button); break;
            case SDL_MOUSEWHEEL:
                // SDL negates the wheel's values when the direction is flipped, so a y of -1 is
                // turned back into 1 here.
                pointer_.Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
                break;
            case SDL_RENDER_DEVICE_RESET: window_.DeviceReset(); break;
            default: break;
        }
    }
}

}  // namespace kelvo::sdl

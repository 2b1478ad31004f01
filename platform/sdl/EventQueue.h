// SDL has one event queue for the whole process. Everything that takes
// events off it goes through here, so an event seen while polling for a
// mouse button (a close request, say) is not lost to the message pump; each
// event goes to the part of the back end it concerns. The keys of the back
// end's own are taken here too: Alt+Enter, and the sound keys
// (platform/SoundKeys.h), whose changes are told to whoever keeps the
// settings.
#pragma once

#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlOptions.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlWindow.h"

namespace kelvo::sdl {

class EventQueue {
public:
    // audio: null when the game plays without a sound device.
    EventQueue(SdlWindow& window, SdlPointer& pointer, SdlControllers& controllers, const SdlOptions& options,
               SdlAudio* audio)
        : window_(window),
          pointer_(pointer),
          controllers_(controllers),
          settings_(options.settings),
          changed_(options.changed),
          audio_(audio) {}

    void Drain();
    bool QuitRequested() const { return quit_; }
    // The Return of an Alt+Enter switches the screen; the game must not see
    // it as its own Return (which would pause the game) while it is held.
    bool SwallowingReturn() const { return swallowReturn_; }
    void ReturnReleased() { swallowReturn_ = false; }
    // The settings as the player has them now.
    const Settings& Now() const { return settings_; }

private:
    void KeyDown(const SDL_KeyboardEvent& key);

    SdlWindow& window_;
    SdlPointer& pointer_;
    SdlControllers& controllers_;
    Settings settings_;
    std::function<void(const Settings&)> changed_;
    SdlAudio* audio_;
    bool quit_ = false;
    bool swallowReturn_ = false;
};

}  // namespace kelvo::sdl

// The real back end put together. Each part is made with the parts it talks
// to, in an order that needs nothing wired in afterwards: the window first,
// then the pointer over it, the event queue that tells both (and the
// controllers) what SDL reports, and last the devices the game reads, which
// drain that queue.
#include "platform/sdl/SdlPlatform.h"

#include <utility>

#include "platform/sdl/EventQueue.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClock.h"
#include "platform/sdl/SdlControllers.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlKeyboard.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlMouse.h"
#include "platform/sdl/SdlPointer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SilentAudio.h"

namespace kelvo::sdl {

struct SdlPlatform::Impl {
    Impl(SdlOptions options, GameFiles files)
        : mixer(options.sound ? std::make_unique<SdlAudio>() : nullptr),
          controllers(controllerSubsystem),
          window(options, text),
          pointer(window),
          events(window, pointer, controllers, options, mixer.get()),
          display(window, events),
          keyboard(events, controllers),
          mouse(events, pointer),
          clock(window),
          messageBox(&window, true),
          platform{display,
                   keyboard,
                   mouse,
                   mixer ? static_cast<AudioDevice&>(*mixer) : silent,
                   clock,
                   random,
                   messageBox,
                   std::move(files.dataFolder),
                   std::move(files.highScoresFile)} {
        if (mixer) mixer->SetVolume(options.settings.volume, options.settings.mute);
    }

    // Declared in the order of making; given back in the reverse order, the
    // subsystems last.
    VideoSubsystem video;
    ControllerSubsystem controllerSubsystem;
    // Without sound the audio subsystem is never started.
    std::unique_ptr<SdlAudio> mixer;
    SilentAudio silent;
    SdlControllers controllers;
    text::TextRenderer text;
    SdlWindow window;
    SdlPointer pointer;
    EventQueue events;
    SdlDisplay display;
    SdlKeyboard keyboard;
    SdlMouse mouse;
    SdlClock clock;
    DefaultRandom random;
    SdlMessageBox messageBox;
    Platform platform;
};

SdlPlatform::SdlPlatform(SdlOptions options, GameFiles files)
    : impl_(std::make_unique<Impl>(options, std::move(files))) {}
SdlPlatform::~SdlPlatform() = default;
Platform& SdlPlatform::Get() { return impl_->platform; }

}  // namespace kelvo::sdl

// The real back end: an SDL2 window, keyboard, controllers, mouse, audio
// through SDL2_mixer, message boxes, and the clocks and sleep of the machine.
#pragma once

#include <memory>

#include "platform/Platform.h"
#include "platform/sdl/SdlOptions.h"
#include "system/ExecutableFolder.h"
#include "system/GameFiles.h"

namespace kelvo::sdl {

class SdlPlatform {
public:
    explicit SdlPlatform(SdlOptions options = {}, GameFiles files = BesideExecutable(ExecutableFolder()));
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Platform& Get();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Message boxes of their own, for what must be said after the platform has
// gone. An OK message that cannot be shown is dropped: the caller has already
// written it where it can be read.
std::unique_ptr<MessageBox> MakeMessageBox();

}  // namespace kelvo::sdl

// A device that cannot start says so in the game's one message: what the
// libraries under SDL print on their own (libwayland-client without a
// runtime folder, ALSA without the device) never reaches standard error
// ahead of it, and the first of their lines ends up inside it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "base/Failure.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

namespace kelvo::sdl {
namespace {

// What the call wrote on descriptor 2, where the libraries print.
std::string StandardErrorOf(const std::function<void()>& call) {
    test::TestFolder folder(false);
    const std::string file = folder.File("stderr");
    std::fflush(stderr);
    const int kept = dup(STDERR_FILENO);
    std::FILE* into = std::fopen(file.c_str(), "w");
    dup2(fileno(into), STDERR_FILENO);
    call();
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
    close(kept);
    std::fclose(into);
    return test::ReadFile(file);
}

bool Loadable(const char* library) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) handle = dlopen(library, RTLD_LAZY);
    return handle != nullptr;
}

TEST(LibraryLines, ADisplayOrSoundDeviceThatCannotStartSaysSoInTheGamesLineAlone) {
    // Neither an X display nor a Wayland one, nor the folder Wayland's
    // socket would be in.
    const test::ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr), noX("DISPLAY", nullptr),
        noWayland("WAYLAND_DISPLAY", nullptr), noSession("XDG_SESSION_TYPE", nullptr),
        noRuntime("XDG_RUNTIME_DIR", nullptr);
    std::string video;
    const std::string videoSaid = StandardErrorOf([&] {
        try {
            VideoSubsystem subsystem;
            ADD_FAILURE() << "video started without a display";
        } catch (const GameFailure& e) {
            video = e.what();
        }
    });
    EXPECT_EQ(videoSaid, "");
    EXPECT_EQ(video.rfind("there is no display to show the game on (DISPLAY is not set", 0), 0u) << video;
    if (Loadable("libwayland-client.so.0")) {
        EXPECT_NE(video.find("; Wayland: XDG_RUNTIME_DIR"), std::string::npos) << video;
    }

    // ALSA's lines for a device it does not know.
    const test::ScopedEnv alsa("SDL_AUDIODRIVER", "alsa"), device("AUDIODEV", "kelvo-no-such-device");
    std::string sound;
    bool opened = true;
    const std::string soundSaid = StandardErrorOf([&] {
        SdlAudio audio;
        opened = audio.Open();
        sound = audio.OpenError();
    });
    if (sound.find("not available") != std::string::npos) GTEST_SKIP() << "SDL has no ALSA here: " << sound;
    EXPECT_FALSE(opened);
    EXPECT_EQ(soundSaid, "");
    EXPECT_NE(sound.find("; ALSA: Unknown PCM kelvo-no-such-device"), std::string::npos) << sound;
}

}  // namespace
}  // namespace kelvo::sdl

// Reads the command line, picks the SDL back end, runs the game and turns
// its end into an exit status.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/frmKelvo.h"
#include "platform/Failure.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

int RunGame(kelvo::Platform& platform) {
    try {
        kelvo::frmKelvo game(platform);
        game.Run();
        return 0;
    } catch (const kelvo::EndProgram& end) {
        if (!end.Message().empty()) std::fprintf(stderr, "kelvo: %s\n", end.Message().c_str());
        return end.Status();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using kelvo::CommandLine;
    const CommandLine cl = kelvo::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "kelvo: %s\n%s", cl.error.c_str(), kelvo::UsageText().c_str());
        return 2;
    }
    if (cl.mode == CommandLine::Mode::Help) {
        std::fputs(kelvo::HelpText().c_str(), stdout);
        return 0;
    }
    if (cl.mode == CommandLine::Mode::Version) {
        std::fputs(kelvo::VersionText().c_str(), stdout);
        return 0;
    }
    if (cl.mode != CommandLine::Mode::Play) {
        std::fprintf(stderr, "kelvo: demos are not supported yet\n");
        return 2;
    }
    try {
        kelvo::sdl::SdlPlatform sdl(kelvo::sdl::SdlOptions{cl.windowed, cl.integerScale});
        return RunGame(sdl.Get());
    } catch (const kelvo::EndProgram& end) {
        if (!end.Message().empty()) std::fprintf(stderr, "kelvo: %s\n", end.Message().c_str());
        return end.Status();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvo: %s\n", e.what());
        return 1;
    }
}

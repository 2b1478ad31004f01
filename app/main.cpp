// Picks the SDL back end, runs the game and turns its end into an exit status.
#include <cstdio>
#include <exception>

#include "game/frmKelvo.h"
#include "platform/Failure.h"
#include "platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
    try {
        kelvo::sdl::SdlPlatform sdl;
        kelvo::frmKelvo game(sdl.Get());
        game.Run();
        return 0;
    } catch (const kelvo::EndProgram& end) {
        if (!end.Message().empty()) std::fprintf(stderr, "kelvo: %s\n", end.Message().c_str());
        return end.Status();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvo: %s\n", e.what());
        return 1;
    }
}

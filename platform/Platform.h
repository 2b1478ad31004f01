// Everything the game and the engine read from or send to the machine,
// bundled so that one object can be handed down. Only app/, tests, tools and
// benchmarks pick a back end.
#pragma once

#include <string>

#include "base/Failure.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/Random.h"

namespace kelvo {

// A score table held in memory in place of the file: what a playback hands
// the game, so that it neither touches the player's table nor leaves a file
// of its own anywhere, however it ends.
struct TableInMemory {
    bool exists = false;
    std::string contents;
};

struct Platform {
    Display& display;
    Keyboard& keyboard;
    Mouse& mouse;
    AudioDevice& audio;
    Clock& clock;
    Random& random;
    MessageBox& messageBox;
    // The folder that holds the game's bitmaps and waves.
    std::string programFolder;
    // The score table: hscores.dat beside the bitmaps, or in the player's
    // own data folder when the game is installed (GameFiles.h).
    std::string highScoresFile;
    // Where set, the table is this one, and highScoresFile only names it.
    TableInMemory* highScoresInMemory = nullptr;
};

}  // namespace kelvo

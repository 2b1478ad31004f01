// The program's command line. Without options the game starts exactly as
// it always has: with the question.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "system/Settings.h"

namespace kelvo {

struct CommandLine {
    enum class Mode { Game, Help, Version, Record, Replay, Timedemo, Verify };
    Mode mode = Mode::Game;
    std::string demoFile;  // for Record, Replay, Timedemo and Verify
    // --windowed or --fullscreen; --sharp, --integer-scale or --smooth: over
    // the settings file, for this run.
    std::optional<bool> fullscreen;
    std::optional<Scaling> scaling;
    bool sound = true;  // --no-sound: play silently, without a sound device
    std::string error;  // non-empty: print it with the usage, exit kExitUnusable
};

// The settings of a run: the file's, with the command line's choices over them.
Settings RunSettings(const CommandLine& cl, Settings fromFile);

// args excludes the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
// The options and what the keys do.
std::string HelpText();
std::string VersionText();

}  // namespace kelvo

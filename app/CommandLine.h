// The program's command line. Without options the game starts exactly as
// it always has: with the question.
#pragma once

#include <string>
#include <vector>

namespace kelvo {

struct CommandLine {
    enum class Mode { Game, Help, Version, Record, Replay, Timedemo, Verify };
    Mode mode = Mode::Game;
    std::string demoFile;  // for Record, Replay, Timedemo and Verify
    bool windowed = false;
    bool integerScale = false;
    bool sound = true;  // --no-sound: play silently, without a sound device
    std::string error;  // non-empty: print it with the usage, exit kExitUnusable
};

// args excludes the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
// The options and what the keys do.
std::string HelpText();
std::string VersionText();

}  // namespace kelvo

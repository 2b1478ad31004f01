// How a failure reaches the player. Its one line always goes to standard
// error; started from a desktop's menu nobody reads that, so when standard
// error is not a terminal and a display is there, the same message is also
// shown in an OK box before the program ends.
#pragma once

#include <cstdio>
#include <string>

#include "platform/MessageBox.h"

namespace kelvo {

struct FailureChannels {
    bool stderrIsTerminal = true;
    bool displayPresent = false;
};

// This process's: whether standard error is a terminal, and whether DISPLAY
// or WAYLAND_DISPLAY names a display.
FailureChannels ChannelsOfThisProcess();

// Writes "kelvo: MESSAGE" as one line to `err`, then shows MESSAGE in an OK
// box titled Kelvo where `channels` say nobody reads `err`, unless `shown`:
// the game has just shown a box of its own about it. Nothing for an empty
// message.
void ReportFailure(const std::string& message, const FailureChannels& channels, MessageBox& box, std::FILE* err,
                   bool shown = false);

}  // namespace kelvo

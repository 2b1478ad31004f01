// Failures that end the game. A platform call that fails, an arithmetic
// overflow or an index out of range throws GameFailure up to the main loop;
// ending the program at once throws EndProgram up to main.
#pragma once

#include <stdexcept>
#include <string>

#include "base/ExitStatus.h"

namespace kelvo {

class GameFailure : public std::runtime_error {
public:
    explicit GameFailure(const std::string& what) : std::runtime_error(what) {}
};

// Not an error: unwinds everything so that no game code runs afterwards.
// It carries the exit status and, after a failure, the one line that says
// what failed, and whether the game has already shown the player a box
// about it.
class EndProgram {
public:
    explicit EndProgram(int status = kExitEnded, std::string message = {}, bool shown = false)
        : status_(status), message_(std::move(message)), shown_(shown) {}
    int Status() const { return status_; }
    const std::string& Message() const { return message_; }
    bool Shown() const { return shown_; }

private:
    int status_;
    std::string message_;
    bool shown_;
};

}  // namespace kelvo

// The program's own surroundings, set up first thing in main: the standard
// descriptors, the termination signals, and the helper processes that message
// boxes start, which must never outlive the program.
#pragma once

namespace kelvo::process {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that
// no file or connection opened later takes their place (a failure message
// written on descriptor 2 would then go into it).
void OpenStandardDescriptors();

// SIGTERM and SIGINT end the program from every state. While a TerminationPoll
// lives (a game loop that checks TerminationRequested every pass), they only
// ask for the end, which the loop carries out through the ordinary shutdown;
// at any other moment (a message box, a headless run) they end the program at
// once. Every child process ends with the program, even one killed outright.
void HandleTermination();

// The signal that asked the program to end, or 0.
int TerminationRequested();

class TerminationPoll {
public:
    TerminationPoll();
    ~TerminationPoll();
    TerminationPoll(const TerminationPoll&) = delete;
    TerminationPoll& operator=(const TerminationPoll&) = delete;
};

// Declared first in main, so that it goes last: once everything else is given
// back, a program asked to end by a signal ends by that signal, as its parent
// expects of it.
class EndByRequestedSignal {
public:
    EndByRequestedSignal() = default;
    ~EndByRequestedSignal();
    EndByRequestedSignal(const EndByRequestedSignal&) = delete;
    EndByRequestedSignal& operator=(const EndByRequestedSignal&) = delete;
};

}  // namespace kelvo::process

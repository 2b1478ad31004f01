// The program's exit statuses, for whoever starts it from a script;
// docs/kelvo.6 lists them.
#pragma once

namespace kelvo {

// Escape, "Exit Game", Cancel at the question, the window's close button; a
// demo shown or timed to its recorded end.
constexpr int kExitEnded = 0;
// Something failed; one line on standard error says what.
constexpr int kExitFailed = 1;
// The command line was not understood, or the demo it names cannot be used:
// unreadable, unwritable, damaged, or cut short before the game's end.
constexpr int kExitUnusable = 2;
// A demo the game no longer plays as it was recorded.
constexpr int kExitOutOfStep = 3;

}  // namespace kelvo

// The three demo modes of the command line: record a game, show it again,
// and time it headless. Each returns the exit status and leaves what is to be
// printed in `out` (standard output) and `err` (standard error).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/RunKeeping.h"
#include "base/ExitStatus.h"
#include "base/Failure.h"
#include "game/HighScoreTable.h"
#include "game/frmKelvo.h"
#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"
#include "platform/demo/DemoPlayback.h"

namespace kelvo {

struct GameEnd {
    int32_t status = 0;
    std::string message;
    bool shown = false;  // the game has shown the player a box about it
};

// A step of the game (its Run, or a turn of it) with the game's end caught:
// how it ended, or nothing while it goes on. A playback's DemoError goes
// through.
template <typename Step>
std::optional<GameEnd> StepToEnd(Step&& step) {
    try {
        step();
        return std::nullopt;
    } catch (const EndProgram& end) {
        return GameEnd{end.Status(), end.Message(), end.Shown()};
    } catch (const GameFailure& failure) {
        // A failure before the loop, such as a question that cannot be shown.
        return GameEnd{kExitFailed, failure.what()};
    }
}

// Runs the game's load handler until the game ends.
GameEnd RunToEnd(frmKelvo& game);

// The score table a playback runs with: the one the recording found, held
// in memory, so that a playback neither depends on nor touches the player's
// own table, and has nothing on disk by name that a playback killed
// outright could leave behind.
class PlaybackTable {
public:
    explicit PlaybackTable(const demo::Demo& d);
    PlaybackTable(const PlaybackTable&) = delete;
    PlaybackTable& operator=(const PlaybackTable&) = delete;
    // base with this table; the bitmaps and waves stay those of its folder.
    Platform On(const Platform& base);

private:
    TableInMemory table_;
    std::string name_;
};

// A demo's game played back on base with the table it recorded: hashed at
// the checks, and ending where the recording kept a score's run.
struct PlayedBack {
    PlayedBack(const Platform& base, const demo::Demo& d, demo::PlaybackOptions options);
    PlayedBack(const PlayedBack&) = delete;
    PlayedBack& operator=(const PlayedBack&) = delete;
    // The game's Run up to its loop, for a game then played a pass at a time
    // (frmKelvo::LoopPass).
    void BeginLoop();

    PlaybackTable table;
    Platform withTable;
    demo::Playback playback;
    frmKelvo game;
    PlaybackRuns runs;
};

// --record: plays on `base` and writes the demo; prints the frames and the
// final state hash, which the demo's end record keeps too. Its scores keep
// their runs, and watch is asked for a row's run. A game that goes on past
// what a demo of maxBytes holds plays on unrecorded from there, said once in
// `err`, and its demo has no end record.
int RecordDemo(Platform& base, const std::string& file, std::string& out, std::string& err,
               std::function<void(const HighScoreTable&, int32_t)> watch = {}, int64_t maxBytes = demo::kMaxDemoBytes);

// --play: shows the demo on `base` (honouring the game delay), ending early
// on the viewer keyboard's Escape or the window's close.
int PlayDemo(Platform& base, Keyboard* viewer, const demo::Demo& demo, std::string& out, std::string& err);

struct TimedemoResult {
    int64_t frames = 0;
    double seconds = 0;
    uint64_t state = 0;
    bool played = false;  // the line was printed
};

// --timedemo: plays the file headless with no sleep and no sound device,
// the bitmaps taken from `assets`, and prints
// frames=<n> seconds=<s> fps=<f> state=<16 hex digits>.
int Timedemo(const std::string& file, const std::string& assets, std::string& out, std::string& err,
             TimedemoResult* result = nullptr, std::function<void(int64_t)> onPass = {});

}  // namespace kelvo

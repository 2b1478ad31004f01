// The three demo modes of the command line: record a game, show it again,
// and time it headless. Each returns the exit status and leaves what is to be
// printed in `out` (standard output) and `err` (standard error).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/HighScoreTable.h"
#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"

namespace kelvo {

class frmKelvo;

struct GameEnd {
    int32_t status = 0;
    std::string message;
    bool shown = false;  // the game has shown the player a box about it
};

// Runs the game's load handler until the game ends.
GameEnd RunToEnd(frmKelvo& game);

// The program folder a playback runs in: the bitmaps and waves of `assets`
// linked in and the high-score file as the recording found it, so a
// playback neither depends on nor touches the player's own table. Removed
// when it goes.
class PlaybackFolder {
public:
    PlaybackFolder(const std::string& assets, const demo::Header& header);
    ~PlaybackFolder();
    PlaybackFolder(const PlaybackFolder&) = delete;
    PlaybackFolder& operator=(const PlaybackFolder&) = delete;
    const std::string& Path() const { return path_; }
    // The message with the files of this folder named where they come from,
    // since this folder is gone by the time the message is read.
    std::string Outside(std::string message) const;

private:
    std::string path_;
    std::string assets_;
};

// --record: plays on `base` and writes the demo; prints the frames and the
// final state hash, which the demo's end record keeps too. Its scores keep
// their runs, and watch is asked for a row's run.
int RecordDemo(Platform& base, const std::string& file, std::string& out, std::string& err,
               std::function<void(const HighScoreTable&, int32_t)> watch = {});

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

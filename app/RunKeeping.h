// The runs of the scores (game/ScoreRuns.h) as the program keeps them. A game
// played records itself, and each score that goes into the table keeps the
// recording so far as its run beside the table (game/RunShelf.h). A game
// played back reads the score file as its recording did and ends where a run
// ends: as its score is saved.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/ScoreRuns.h"
#include "platform/Platform.h"
#include "platform/demo/DemoFormat.h"

namespace kelvo {

class frmKelvo;
namespace demo {
class Recorder;
class Playback;
}  // namespace demo

// A line for standard error, in the program's voice ("kelvo: " is added).
using Say = std::function<void(const std::string&)>;
// The player asks to see the run of the row at rank of the table shown.
using WatchRequest = std::function<void(const HighScoreTable& table, int32_t rank)>;

// The header of a recording on base: this version and the table as it is.
demo::Header RecordingHeader(const Platform& base);

class RecordingRuns : public ScoreRuns {
public:
    // watch is asked for a row's run; say hears of a run that is not kept.
    // Without a recorder no run is kept, but those of rows that fall out
    // still go.
    RecordingRuns(demo::Recorder* recorder, const frmKelvo& game, Say say, WatchRequest watch = {});
    void TableRead(std::string& text, bool& found) override;
    void Saving(const HighScoreTable& table, const tHighScore& entry) override;
    void Watch(int32_t rank) override;

private:
    demo::Recorder* recorder_;
    const frmKelvo& game_;
    Say say_;
    WatchRequest watch_;
};

class PlaybackRuns : public ScoreRuns {
public:
    explicit PlaybackRuns(demo::Playback& playback) : playback_(playback) {}
    void TableRead(std::string& text, bool& found) override;
    // Where the recording ends, the game ends too (EndProgram, status 0), at
    // the moment the recording kept the run.
    void Saving(const HighScoreTable& table, const tHighScore& entry) override;
    // A run played back shows no other.
    void Watch(int32_t) override {}
    // The game ended where its recording kept a score's run.
    bool EndedAtSave() const { return endedAtSave_; }

private:
    demo::Playback& playback_;
    bool endedAtSave_ = false;
};

// The game as the player plays it: on a recording of itself in a scratch
// file, so that its scores keep their runs. Without a scratch file it plays
// unrecorded, and say hears why no run is kept.
class RecordedGame {
public:
    RecordedGame(Platform& base, Say say);
    ~RecordedGame();
    RecordedGame(const RecordedGame&) = delete;
    RecordedGame& operator=(const RecordedGame&) = delete;

    frmKelvo& Game() { return *game_; }
    // Asked when the player wants to see a row's run.
    void OnWatch(WatchRequest watch) { watch_ = std::move(watch); }

private:
    std::unique_ptr<demo::Recorder> recorder_;
    std::unique_ptr<frmKelvo> game_;
    std::unique_ptr<RecordingRuns> runs_;
    WatchRequest watch_;
};

}  // namespace kelvo

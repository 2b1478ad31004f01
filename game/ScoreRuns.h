// What the game tells, and asks of, whoever keeps the runs of its scores
// (app/): the recording of a game being played keeps a score's run as the
// score is saved, a playback puts back what the recording read and ends where
// the run ends, and the high-score screen asks to see a row's run. A game
// without one (the tests of the screens) saves and shows as it always has.
#pragma once

#include <cstdint>
#include <string>

#include "game/HighScoreTable.h"

namespace kelvo {

class ScoreRuns {
public:
    virtual ~ScoreRuns() = default;
    // The score file's text as a load, or a save under the file's lock, has
    // just read it, and whether the file was there: a recording keeps both,
    // a playback may replace them with what the recording read, since the
    // file is outside the platform.
    virtual void TableRead(std::string& text, bool& found) = 0;
    // A save has put entry into table and is about to write it; the file's
    // lock is held, and nothing of the file has changed yet.
    virtual void Saving(const HighScoreTable& table, const tHighScore& entry) = 0;
    // The player asks to see the run of the row at rank (1 to 10).
    virtual void Watch(int32_t rank) = 0;
};

}  // namespace kelvo

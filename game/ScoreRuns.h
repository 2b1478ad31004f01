// What the game tells, and asks of, whoever keeps the runs of its scores
// (app/): the recording of a game being played keeps a score's run as the
// score is saved, a playback puts back what the recording read and ends where
// the run ends, and the high-score screen asks to see a row's run. A game
// without one (the tests of the screens) saves and shows as it always has.
#pragma once

#include <cstdint>
#include <string>

#include "game/HighScoreTable.h"
#include "platform/Input.h"

namespace kelvo {

// The digit keys that ask, on the high-score screen, for the runs of ranks 1
// to 9, in that order. The tenth row is asked for by a click only: 0 is the
// desktop's mute key (platform/SoundKeys.h).
constexpr int32_t kRunRankKeys[] = {dik::KEY_1, dik::KEY_2, dik::KEY_3, dik::KEY_4, dik::KEY_5,
                                    dik::KEY_6, dik::KEY_7, dik::KEY_8, dik::KEY_9};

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

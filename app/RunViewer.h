// Watching a run: the run of a score played again from the start on the
// player's own screen while the game waits, with a small label (replay, rank,
// name, score, speed). It is checked first, headless and as fast as it goes
// (RunCheck.h): a run that does not reach its row's score (recorded by
// another version, or changed since) is never shown as if it did; the viewer
// says so instead. Then it is shown, the passes before its game began wound
// on unseen. Space pauses, the arrows change the speed (1x, 2x, 4x, as fast
// as it goes; sound at 1x only), Return or Escape leaves. The run plays on the
// table it recorded, held in memory: nothing of it is on disk, and the
// player's table and runs are never touched.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/HighScoreTable.h"
#include "platform/Platform.h"

namespace kelvo {

// The row of the table a run is shown for.
struct RunRow {
    int32_t rank = 0;
    tHighScore row;
};

class RunViewer {
public:
    enum class Phase { Checking, Showing, Ended, Refused };

    // Shows the run in file, as the run of row when it is given, on base,
    // whose display the waiting game holds open; the bitmaps and waves come
    // from base's program folder. A file that cannot be used is a message.
    RunViewer(Platform& base, const std::string& file, std::optional<RunRow> row);
    ~RunViewer();
    RunViewer(const RunViewer&) = delete;
    RunViewer& operator=(const RunViewer&) = delete;

    // One frame: the viewer's keys, what the speed takes of the run, and one
    // picture flipped. False once the viewer has been left and its keys let
    // go. Throws EndProgram when the window is closed.
    bool Frame();

    Phase CurrentPhase() const { return phase_; }
    // What the viewer says: the check's progress, why a run is refused, how
    // it ended.
    const std::string& Message() const { return message_; }
    // 1, 2 or 4 times the game's speed, or 0: as fast as it goes.
    int32_t Speed() const;
    bool Paused() const { return paused_; }
    // Passes of the run shown so far (wound on included).
    int64_t Passes() const;

private:
    struct Show;

    void Check();
    void Decide();
    void Play();
    void Keys();
    void DrawLabel();
    void DrawMessage(bool clear);

    Platform& base_;
    std::string file_;
    std::optional<RunRow> row_;
    struct Loaded;
    std::unique_ptr<Loaded> loaded_;
    std::unique_ptr<Show> show_;
    Phase phase_ = Phase::Checking;
    std::string title_, message_, label_;
    size_t speed_ = 0;
    bool paused_ = false, leaving_ = false, firstKeys_ = true, drainMouse_ = true;
    KeySnapshot keys_{}, last_{};
};

// The desktop's way: shows the run of the row at rank of table on base until
// the viewer is left; nothing when the row keeps no run.
void WatchRow(Platform& base, const HighScoreTable& table, int32_t rank);

}  // namespace kelvo

// The runs of the score table's rows: one demo a row in the folder replays/
// beside the table. A row's file is named from the row itself: its score, a
// hash of its name (so no name, typed or read from a file, is ever part of a
// path) and which of the rows of that score and name hash it is, from the
// top: run-<score>-<16 hex digits>-<k>.demo. Rows of the same score and name
// are alike, so each of their runs is a run of any of them. A row that moves
// keeps its file, one that falls out loses it, and the table's own file stays
// as it always was: a table without runs, or a run without its row, is fine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/HighScoreTable.h"

namespace kelvo {

// replays/ in the folder of the score file (of its name, not of a link's
// target).
std::string RunFolderOf(const std::string& highScoresFile);
// The file of the run of the row at rank.
std::string RunFileName(const HighScoreTable& table, int32_t rank);
// The path of the run the row at rank keeps beside highScoresFile; empty when
// it keeps none.
std::string KeptRunOf(const std::string& highScoresFile, const HighScoreTable& table, int32_t rank);
// Whether a folder entry has the name of some row's run.
bool IsRunFileName(std::string_view entry);

// For a save, under the table's lock and before the table is written: run
// (when there is one) becomes the file of entry's row of table, the table
// the save is about to write, and the runs of rows no longer in it go.
// Empty when all went well, else what went wrong, naming the file; the save
// goes on either way.
std::string ShelveRuns(const std::string& highScoresFile, const HighScoreTable& table, const tHighScore& entry,
                       const std::string* run);

}  // namespace kelvo

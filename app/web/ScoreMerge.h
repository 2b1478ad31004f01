// One score table for every tab of the page. Each tab's game saves into its
// own copy of the table; the browser's storage holds the one they share. A
// save is merged into the stored table as it is at that moment: the rows the
// game added (the table after its save, less the table before it) go into the
// stored table, so that a score another tab stored meanwhile stays.
#pragma once

#include <string>
#include <vector>

#include "game/HighScoreTable.h"

namespace kelvo::web {

constexpr const char* kStoredTableName = "the score table stored in this browser";

// The stored table with the rows that after has and before has not. Throws
// GameFailure naming the table that holds no table.
inline std::string MergeSavedRows(const std::string& stored, const std::string& before, const std::string& after,
                                  const std::string& tableFile) {
    const HighScoreTable was = ParseHighScoreFile(before, tableFile).table;
    const HighScoreTable is = ParseHighScoreFile(after, tableFile).table;
    ParsedHighScores storedTable = ParseHighScoreFile(stored, kStoredTableName);
    HighScoreTable& merged = storedTable.table;
    // Rows counted as in a multiset: a row the game added beside an equal one
    // is still added.
    std::vector<bool> matched(11, false);
    for (int i = 1; i <= 10; ++i) {
        bool old = false;
        for (int j = 1; j <= 10 && !old; ++j) {
            if (!matched[j] && was(j).Score == is(i).Score && was(j).Name == is(i).Name) old = matched[j] = true;
        }
        if (!old) InsertHighScore(merged, is(i));
    }
    return HighScoreText(merged) + storedTable.rest;
}

}  // namespace kelvo::web

// The high-score table as text: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed, best first; and where a new
// score goes in it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/GeGlobal.h"

namespace kelvo {

using HighScoreTable = Table1<tHighScore, 10>;

// The high-score screen draws a row's name from column kNameLeft in
// Verdana 20 bold, inside the row's frame, whose right line is the column
// kNameRight: a name typed is never wider, one read from the file is cut there.
constexpr int32_t kNameLeft = 300, kNameRight = 589;

// What a text holds: the table and what follows its tenth line, which the
// table never reads but a save keeps as it was. A badRow other than 0 says
// the text holds no table: that row is the first that is none, why says what
// is wrong in it, and table and rest are then incomplete.
struct ParsedHighScores {
    HighScoreTable table;
    std::string rest;
    int32_t badRow = 0;
    std::string why;
};

// Text to table and table to text; neither touches a file.
ParsedHighScores ParseHighScores(std::string_view text);
std::string HighScoreText(const HighScoreTable& table);
// The table a file's text holds; text that holds none is a GameFailure naming
// the file (or what stands for it) and its first bad row.
ParsedHighScores ParseHighScoreFile(std::string_view text, const std::string& name);

// The row a score would take: just below the last row, counting from the
// top, whose score is strictly greater; 11 when it does not enter.
int32_t RankIn(const HighScoreTable& table, int32_t score);
// Puts entry in at its rank and lets row 10 drop out; false when the score
// does not enter.
bool InsertHighScore(HighScoreTable& table, const tHighScore& entry);

}  // namespace kelvo

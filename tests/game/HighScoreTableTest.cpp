// The score table as text: the exact line format, what a text reads as, and
// for a text that holds no table, the first bad row and what is wrong in it.
#include "game/HighScoreTable.h"
#include "tests/support/ScoreRows.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvo {
namespace {

// Gives n well-formed lines, each complete with its line break, so a case can splice in a bad
// line: what follows Rows(2) is row 3.
std::string Rows(int n) { return test::ScoreRows(n); }

TEST(HighScoreText, WritesTheExactFormatAndReadsItBack) {
    HighScoreTable table;
    // Ranks 5 to 10 sweep zero, negatives and the lowest score. 2147483648 alone does not fit a
    // 32-bit int, hence -2147483647 - 1.
    const tHighScore rows[10] = {{"ACE", 4500},
                                 {"", 4000},
                                 {"  SPACED  ", 3000},
                                 {"B", 2000},
                                 {"C", 0},
                                 {"D", -5},
                                 {"E", -100},
                                 {" ", -2147483647 - 1},
                                 {"F G", -2147483647 - 1},
                                 {"LAST", -2147483647 - 1}};
    for (int i = 1; i <= 10; ++i) table(i) = rows[i - 1];
    const std::string text = HighScoreText(table);
    // rfind from position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(text.rfind("4500,\"ACE\"\r\n4000,\"\"\r\n3000,\"  SPACED  \"\r\n2000,\"B\"\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n-100,\"E\"\r\n-2147483648,\" \"\r\n"), std::string::npos);
    // The last row is exactly 20 characters: 11 for the score, 1 for the comma, 6 for the quoted
    // name and 2 for the line break. Nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - 20), "-2147483648,\"LAST\"\r\n");

    const ParsedHighScores parsed = ParseHighScores(text);
    ASSERT_EQ(parsed.badRow, 0) << parsed.why;
    EXPECT_EQ(parsed.rest, "");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(parsed.table(i).Name, rows[i - 1].Name) << "row " << i;
        EXPECT_EQ(parsed.table(i).Score, rows[i - 1].Score) << "row " << i;
    }
}

TEST(HighScoreText, ReadsBlanksBeforeFieldsAndOnlyTenRows) {
    const std::string after = "77,\"ELEVENTH\"\r\nnot a row at all";
    // Cutting the first line off Rows(10) lets the line with blanks take rank 1 while the other
    // nine keep ranks 2 to 10.
    const ParsedHighScores parsed = ParseHighScores("  12 , \"X\"\r\n" + Rows(10).substr(Rows(1).size()) + after);
    ASSERT_EQ(parsed.badRow, 0) << parsed.why;
    EXPECT_EQ(parsed.table(1).Score, 12);
    EXPECT_EQ(parsed.table(1).Name, "X");
    EXPECT_EQ(parsed.table(10).Name, "P10");
    // The remainder starts right after the tenth line break and is handed back unparsed, so a line
    // that is no row does no harm there.
    EXPECT_EQ(parsed.rest, after);
}

TEST(HighScoreText, ADamagedTextNamesItsFirstBadRowAndWhy) {
    // Apart from the two short texts, each case has ten lines, so the bad row is refused for its
    // own fault and not for a missing row.
    const struct {
        const char* name;
        std::string text;
        int32_t row;
        const char* why;
    } cases[] = {
        {"nine rows", Rows(9), 10, "the file ends before row 10 of 10"},
        {"empty", "", 1, "the file ends before row 1 of 10"},
        {"no comma", Rows(2) + "500 \"X\"\r\n" + Rows(7), 3, "expected ','"},
        {"no opening quote", Rows(2) + "500,X\r\n" + Rows(7), 3, "expected '\"'"},
        {"not a number", Rows(4) + "abc,\"X\"\r\n" + Rows(5), 5, "the score is not a number"},
        {"a sign alone", "-,\"X\"\r\n" + Rows(9), 1, "the score is not a number"},
        {"unclosed name", Rows(9) + "5,\"X\r\n", 10, "the name has no closing quote"},
        {"name never closed", Rows(9) + "5,\"X", 10, "the name has no closing quote"},
        {"score out of range", "2147483648,\"X\"\r\n" + Rows(9), 1, "the score is out of range"},
        {"score far out of range", "-99999999999999999999,\"X\"\r\n" + Rows(9), 1, "the score is out of range"},
        {"text after the name", Rows(1) + "5,\"X\"Y\r\n" + Rows(8), 2, "unexpected text after the name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedHighScores parsed = ParseHighScores(c.text);
        EXPECT_EQ(parsed.badRow, c.row);
        EXPECT_EQ(parsed.why, c.why);
    }
}

TEST(HighScoreText, TheEndsOfTheScoresRangeRead) {
    // Both limits are accepted, and so is a leading plus. One more than the upper limit,
    // 2147483648, is refused above.
    const ParsedHighScores parsed = ParseHighScores("-2147483648,\"LOW\"\r\n+2147483647,\"HIGH\"\r\n" + Rows(8));
    ASSERT_EQ(parsed.badRow, 0) << parsed.why;
    EXPECT_EQ(parsed.table(1).Score, -2147483647 - 1);
    EXPECT_EQ(parsed.table(2).Score, 2147483647);
}

}  // namespace
}  // namespace kelvo

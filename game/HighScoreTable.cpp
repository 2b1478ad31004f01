/*
 * Converts between the ten-row score text and the table, and places new scores. One RowReader
 * walks the text, keeping its position from row to row, and ParseHighScores stops at the first row
 * it refuses; ParseHighScoreFile turns that result into an exception. InsertHighScore asks RankIn
 * for the place before it moves a row. Parsing does not compare the scores of different rows, so
 * their order is taken as the text gives it.
 */
#include "game/HighScoreTable.h"

#include <limits>
#include <optional>
#include <utility>

#include "base/Failure.h"

namespace kelvo {

namespace {

// Reads the rows one after the other; the first thing that is not part of a
// row stops it, with the reason kept for the caller.
class RowReader {
public:
    explicit RowReader(std::string_view text) : s_(text) {}

    // Blanks are allowed around each part of the row. After a failure the position stays where
    // reading stopped, so the reader cannot go on to the next row.
    std::optional<tHighScore> Read(int32_t row) {
        tHighScore h;
        SkipBlanks();
        if (pos_ >= s_.size()) return Fail("the file ends before row " + std::to_string(row) + " of 10");
        const std::optional<int32_t> score = ReadScore();
        if (!score) return std::nullopt;
        h.Score = *score;
        SkipBlanks();
        if (!Expect(',')) return std::nullopt;
        SkipBlanks();
        if (!Expect('"')) return std::nullopt;
        const size_t close = s_.find('"', pos_);
        if (close == std::string_view::npos) return Fail("the name has no closing quote");
        h.Name = s_.substr(pos_, close - pos_);
        // The search for the closing quote runs through the whole remaining text and may hit the
        // opening quote of the next row. A line break inside the name shows that this happened.
        if (h.Name.find_first_of("\r\n") != std::string::npos) return Fail("the name has no closing quote");
        pos_ = close + 1;
        SkipBlanks();
        // A line feed alone ends a row too, and the last row may end with the text itself.
        if (pos_ < s_.size() && s_[pos_] == '\r') ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '\n') {
            ++pos_;
        } else if (pos_ < s_.size()) {
            return Fail("unexpected text after the name");
        }
        return h;
    }
    size_t Position() const { return pos_; }
    const std::string& Why() const { return why_; }

private:
    std::nullopt_t Fail(std::string why) {
        why_ = std::move(why);
        return std::nullopt;
    }
    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool Expect(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c) {
            Fail(std::string("expected '") + c + "'");
            return false;
        }
        ++pos_;
        return true;
    }
    std::optional<int32_t> ReadScore() {
        bool negative = false;
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) negative = s_[pos_++] == '-';
        int64_t v = 0;
        size_t digits = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            v = v * 10 + (s_[pos_++] - '0');
            // Checked at each digit, so a long run of digits cannot overflow the 64-bit value. The
            // limit is one above the largest int32_t, 2147483648, because that magnitude is still
            // valid after a minus sign.
            if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return Fail("the score is out of range");
            ++digits;
        }
        if (digits == 0) return Fail("the score is not a number");
        if (negative) v = -v;
        // Refuses 2147483648 without a minus sign, which the loop let through; -2147483648 passes.
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            return Fail("the score is out of range");
        }
        return static_cast<int32_t>(v);
    }

    // Only a view: the text must outlive the reader. The names in the rows are copies.
    std::string_view s_;
    size_t pos_ = 0;
    std::string why_;
};

}  // namespace

ParsedHighScores ParseHighScores(std::string_view text) {
    RowReader reader(text);
    ParsedHighScores parsed;
    for (int32_t i = 1; i <= 10; ++i) {
        std::optional<tHighScore> row = reader.Read(i);
        if (!row) {
            parsed.badRow = i;
            parsed.why = reader.Why();
            return parsed;
        }
        parsed.table(i) = std::move(*row);
    }
    parsed.rest = text.substr(reader.Position());
    return parsed;
}

// Names are written as they are, with no escape, so a name holding a double quote or a line break
// would not read back.
std::string HighScoreText(const HighScoreTable& table) {
    std::string out;
    for (int i = 1; i <= 10; ++i) {
        out += std::to_string(table(i).Score);
        out += ",\"";
        out += table(i).Name;
        out += "\"\r\n";
    }
    return out;
}

int32_t RankIn(const HighScoreTable& table, int32_t score) {
    // From the bottom up to the first strictly greater score: an equal score
    // goes above the entries it ties with.
    for (int32_t i = 10; i >= 1; --i) {
        if (score < table(i).Score) return i + 1;
    }
    return 1;
}

bool InsertHighScore(HighScoreTable& table, const tHighScore& entry) {
    const int32_t r = RankIn(table, entry.Score);
    if (r > 10) return false;
    // Works from the bottom up so that each row is copied before it is overwritten: for rank 3,
    // row 9 goes to 10 first and row 3 to 4 last. For rank 10 nothing moves.
    for (int32_t i = 10; i >= r + 1; --i) table(i) = table(i - 1);
    table(r) = entry;
    return true;
}

ParsedHighScores ParseHighScoreFile(std::string_view text, const std::string& name) {
    ParsedHighScores parsed = ParseHighScores(text);
    if (parsed.badRow != 0) {
        throw GameFailure("malformed high-score file " + name + ", row " + std::to_string(parsed.badRow) + ": " +
                          parsed.why);
    }
    return parsed;
}

}  // namespace kelvo

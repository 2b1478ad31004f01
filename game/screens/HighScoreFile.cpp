// The high-score table's file: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed.
#include <limits>

#include "game/frmKelvo.h"
#include "platform/FileReplacement.h"
#include "platform/GameFiles.h"
#include "platform/InputFile.h"

namespace kelvo {

namespace {

class RowReader {
public:
    RowReader(const std::string& text, const std::string& path) : s_(text), path_(path) {}

    tHighScore Read(int row) {
        row_ = row;
        tHighScore h;
        SkipBlanks();
        if (pos_ >= s_.size()) Fail("the file ends before row " + std::to_string(row) + " of 10");
        h.Score = ReadScore();
        SkipBlanks();
        Expect(',');
        SkipBlanks();
        Expect('"');
        const size_t close = s_.find('"', pos_);
        if (close == std::string::npos) Fail("the name has no closing quote");
        h.Name = s_.substr(pos_, close - pos_);
        if (h.Name.find_first_of("\r\n") != std::string::npos) Fail("the name has no closing quote");
        pos_ = close + 1;
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == '\r') ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '\n') {
            ++pos_;
        } else if (pos_ < s_.size()) {
            Fail("unexpected text after the name");
        }
        return h;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw GameFailure("malformed high-score file " + path_ + ", row " + std::to_string(row_) + ": " + why);
    }
    void SkipBlanks() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    void Expect(char c) {
        if (pos_ >= s_.size() || s_[pos_] != c) Fail(std::string("expected '") + c + "'");
        ++pos_;
    }
    int32_t ReadScore() {
        bool negative = false;
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) negative = s_[pos_++] == '-';
        int64_t v = 0;
        size_t digits = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            v = v * 10 + (s_[pos_++] - '0');
            if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) Fail("the score is out of range");
            ++digits;
        }
        if (digits == 0) Fail("the score is not a number");
        if (negative) v = -v;
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Fail("the score is out of range");
        }
        return static_cast<int32_t>(v);
    }

    const std::string& s_;
    const std::string& path_;
    size_t pos_ = 0;
    int row_ = 0;
};

}  // namespace

void frmKelvo::LoadHighScores() {
    std::string contents, why;
    if (!ReadInputFile(pathHighScores_, kMaxHighScoreFileBytes, contents, why)) {
        throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + why);
    }
    RowReader reader(contents, pathHighScores_);
    Table1<tHighScore, 10> table;
    for (int i = 1; i <= 10; ++i) table(i) = reader.Read(i);
    // Only a whole table replaces the one in memory.
    g.HighScores = table;
}

void frmKelvo::SaveHighScores() {
    std::string out;
    for (int i = 1; i <= 10; ++i) {
        out += std::to_string(g.HighScores(i).Score);
        out += ",\"";
        out += g.HighScores(i).Name;
        out += "\"\r\n";
    }
    // A failed write leaves the previous table whole.
    FileReplacement file(pathHighScores_);
    if (!file.Write(out.data(), out.size()) || !file.Commit()) {
        const std::string also = file.Target() != pathHighScores_ ? " (" + file.Target() + ")" : "";
        throw GameFailure("cannot write the high-score file " + pathHighScores_ + also + ": " + file.Why());
    }
}

}  // namespace kelvo

// The high-score table's file: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed. A save merges: under the
// file's lock it reads the table as the file holds it now (another game may
// have saved since this one loaded), puts the new row in and writes that.
// A playback's table is held in memory (Platform.h) and merged the same way.
#include <cerrno>
#include <cstring>
#include <limits>

#include "game/HighScoreTable.h"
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
    size_t Position() const { return pos_; }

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

// The table a save leaves: the entry put into the table as it is stored now
// (`current`), or into `loaded` where none is stored any more; `out` is the
// text to store, empty when the entry does not get in. A damaged table is
// named and never replaced.
HighScoreTable Merged(const std::string* current, const std::string& path, const HighScoreTable& loaded,
                      const tHighScore& entry, std::string& out) {
    std::string rest;
    HighScoreTable table = current ? ParseHighScores(*current, path, &rest) : loaded;
    out.clear();
    if (InsertHighScore(table, entry)) out = HighScoreText(table) + rest;
    return table;
}

}  // namespace

HighScoreTable ParseHighScores(const std::string& text, const std::string& path, std::string* rest) {
    RowReader reader(text, path);
    HighScoreTable table;
    for (int i = 1; i <= 10; ++i) table(i) = reader.Read(i);
    if (rest) *rest = text.substr(reader.Position());
    return table;
}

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
    for (int32_t i = 10; i >= r + 1; --i) table(i) = table(i - 1);
    table(r) = entry;
    return true;
}

void frmKelvo::LoadHighScores() {
    std::string contents;
    if (const TableInMemory* kept = platform.highScoresInMemory) {
        if (!kept->exists)
            throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + std::strerror(ENOENT));
        contents = kept->contents;
    } else {
        InputFile in;
        if (!in.Open(pathHighScores_, kMaxHighScoreFileBytes) || (in.LockShared(), !in.ReadRest(contents))) {
            throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + in.Why());
        }
    }
    // Only a whole table replaces the one in memory.
    g.HighScores = ParseHighScores(contents, pathHighScores_, nullptr);
}

void frmKelvo::SaveHighScores(const tHighScore& entry) {
    std::string out;
    if (TableInMemory* kept = platform.highScoresInMemory) {
        g.HighScores = Merged(kept->exists ? &kept->contents : nullptr, pathHighScores_, g.HighScores, entry, out);
        if (!out.empty()) *kept = TableInMemory{true, out};
        return;
    }
    FileReplacement file(pathHighScores_);
    const auto fail = [&](const std::string& why) {
        const std::string also = file.Target() != pathHighScores_ ? " (" + file.Target() + ")" : "";
        throw GameFailure("cannot write the high-score file " + pathHighScores_ + also + ": " + why);
    };
    std::string current;
    if (!file.ReadCurrent(current, kMaxHighScoreFileBytes)) fail(file.Why());
    const HighScoreTable table = Merged(file.Existed() ? &current : nullptr, pathHighScores_, g.HighScores, entry, out);
    if (!out.empty() && (!file.Write(out.data(), out.size()) || !file.Commit())) fail(file.Why());
    g.HighScores = table;
}

}  // namespace kelvo

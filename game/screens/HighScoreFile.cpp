// The high-score table's file: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed. A save merges: under the
// file's lock it reads the table as the file holds it now (another game may
// have saved since this one loaded), puts the new row in and writes that.
// The runs beside the table (ScoreRuns.h) change under the same lock.
#include <string>
#include <utility>

#include "game/HighScoreTable.h"
#include "game/ScoreRuns.h"
#include "game/frmKelvo.h"
#include "system/FileReplacement.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace kelvo {

namespace {

// The table the file holds; a file that holds none is a failure naming it and
// its first bad row.
ParsedHighScores TableOfFile(const std::string& text, const std::string& path) {
    ParsedHighScores parsed = ParseHighScores(text);
    if (parsed.badRow != 0) {
        throw GameFailure("malformed high-score file " + path + ", row " + std::to_string(parsed.badRow) + ": " +
                          parsed.why);
    }
    return parsed;
}

}  // namespace

void frmKelvo::LoadHighScores() {
    InputFile in;
    std::string contents;
    if (!in.Open(pathHighScores_, kMaxHighScoreFileBytes) || (in.LockShared(), !in.ReadRest(contents))) {
        throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + in.Why());
    }
    bool found = true;
    if (scoreRuns) scoreRuns->TableRead(contents, found);
    // A playback of a game that found no file here ends as that game did.
    if (!found) throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": it was not there");
    // Only a whole table replaces the one in memory.
    g.HighScores = TableOfFile(contents, pathHighScores_).table;
}

void frmKelvo::SaveHighScores(const tHighScore& entry) {
    FileReplacement file(pathHighScores_);
    const auto fail = [&](const std::string& why) {
        const std::string also = file.Target() != pathHighScores_ ? " (" + file.Target() + ")" : "";
        throw GameFailure("cannot write the high-score file " + pathHighScores_ + also + ": " + why);
    };
    std::string current;
    if (!file.ReadCurrent(current, kMaxHighScoreFileBytes)) fail(file.Why());
    bool found = file.Existed();
    if (scoreRuns) scoreRuns->TableRead(current, found);
    // A table that went missing since the game loaded it is made again from
    // the one in memory; a damaged one is named and never replaced.
    HighScoreTable table = g.HighScores;
    std::string rest;
    if (found) {
        ParsedHighScores held = TableOfFile(current, pathHighScores_);
        table = std::move(held.table);
        rest = std::move(held.rest);
    }
    if (InsertHighScore(table, entry)) {
        if (scoreRuns) scoreRuns->Saving(table, entry);
        const std::string out = HighScoreText(table) + rest;
        if (!file.Write(out.data(), out.size()) || !file.Commit()) fail(file.Why());
    }
    g.HighScores = table;
}

}  // namespace kelvo

// The high-score table's file: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed. A save merges: under the
// file's lock it reads the table as the file holds it now (another game may
// have saved since this one loaded), puts the new row in and writes that.
#include <string>
#include <utility>

#include "game/HighScoreTable.h"
#include "game/frmKelvo.h"
#include "system/FileReplacement.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace kelvo {

void frmKelvo::LoadHighScores() {
    InputFile in;
    std::string contents;
    if (!in.Open(pathHighScores_, kMaxHighScoreFileBytes) || (in.LockShared(), !in.ReadRest(contents))) {
        throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + in.Why());
    }
    // Only a whole table replaces the one in memory.
    g.HighScores = ParseHighScoreFile(contents, pathHighScores_).table;
}

void frmKelvo::SaveHighScores(const tHighScore& entry) {
    FileReplacement file(pathHighScores_);
    const auto fail = [&](const std::string& why) {
        const std::string also = file.Target() != pathHighScores_ ? " (" + file.Target() + ")" : "";
        throw GameFailure("cannot write the high-score file " + pathHighScores_ + also + ": " + why);
    };
    std::string current;
    if (!file.ReadCurrent(current, kMaxHighScoreFileBytes)) fail(file.Why());
    // A table that went missing since the game loaded it is made again from
    // the one in memory; a damaged one is named and never replaced.
    HighScoreTable table = g.HighScores;
    std::string rest;
    if (file.Existed()) {
        ParsedHighScores held = ParseHighScoreFile(current, pathHighScores_);
        table = std::move(held.table);
        rest = std::move(held.rest);
    }
    if (InsertHighScore(table, entry)) {
        const std::string out = HighScoreText(table) + rest;
        if (!file.Write(out.data(), out.size()) || !file.Commit()) fail(file.Why());
    }
    g.HighScores = table;
}

}  // namespace kelvo

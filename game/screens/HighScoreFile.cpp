// The high-score table's file: ten lines of score, comma and quoted name,
// each ended by carriage return and line feed. A save merges: under the
// file's lock it reads the table as the file holds it now (another game may
// have saved since this one loaded), puts the new row in and writes that.
// A playback's table is held in memory (Platform.h) and merged the same way.
// The runs beside the table (ScoreRuns.h) change under the same lock.
#include <cerrno>
#include <cstring>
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

// The table a save leaves: the entry put into the table as it is stored now
// (`current`), or into `loaded` where none is stored any more; `out` is the
// text to store, empty when the entry does not get in. A damaged table is
// named and never replaced.
HighScoreTable Merged(const std::string* current, const std::string& path, const HighScoreTable& loaded,
                      const tHighScore& entry, std::string& out) {
    HighScoreTable table = loaded;
    std::string rest;
    if (current) {
        ParsedHighScores held = ParseHighScoreFile(*current, path);
        table = std::move(held.table);
        rest = std::move(held.rest);
    }
    out.clear();
    if (InsertHighScore(table, entry)) out = HighScoreText(table) + rest;
    return table;
}

}  // namespace

void frmKelvo::LoadHighScores() {
    std::string contents;
    bool found = true;
    if (const TableInMemory* kept = platform.highScoresInMemory) {
        contents = kept->contents;
        found = kept->exists;
    } else {
        InputFile in;
        if (!in.Open(pathHighScores_, kMaxHighScoreFileBytes) || (in.LockShared(), !in.ReadRest(contents))) {
            throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + in.Why());
        }
    }
    // A playback reads what its recording read, and a game that found no
    // file here ends as that game did.
    if (scoreRuns) scoreRuns->TableRead(contents, found);
    if (!found) throw GameFailure("cannot read the high-score file " + pathHighScores_ + ": " + std::strerror(ENOENT));
    // Only a whole table replaces the one in memory.
    g.HighScores = ParseHighScoreFile(contents, pathHighScores_).table;
}

void frmKelvo::SaveHighScores(const tHighScore& entry) {
    std::string out;
    if (TableInMemory* kept = platform.highScoresInMemory) {
        std::string current = kept->contents;
        bool found = kept->exists;
        if (scoreRuns) scoreRuns->TableRead(current, found);
        const HighScoreTable table = Merged(found ? &current : nullptr, pathHighScores_, g.HighScores, entry, out);
        if (!out.empty()) {
            if (scoreRuns) scoreRuns->Saving(table, entry);
            *kept = TableInMemory{true, out};
        }
        g.HighScores = table;
        return;
    }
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
    // the one in memory.
    const HighScoreTable table = Merged(found ? &current : nullptr, pathHighScores_, g.HighScores, entry, out);
    if (!out.empty()) {
        // The runs change now, under the table's lock and before the table
        // does: once Commit has replaced the file the lock is in effect free,
        // so runs kept after it could be swept by another game's save.
        if (scoreRuns) scoreRuns->Saving(table, entry);
        if (!file.Write(out.data(), out.size()) || !file.Commit()) fail(file.Why());
    }
    g.HighScores = table;
}

}  // namespace kelvo

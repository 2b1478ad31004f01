// Arbitrary bytes as the high-score file, through the game's own load and
// save. The load either refuses them naming the file, leaving the table in
// memory as it was, or reads ten rows; a save of a new entry then writes the
// table with the entry in at its rank and everything after the tenth line as
// it was, and that file loads back into the same table.
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/HighScoreTable.h"
#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/fuzz/fuzz_support.h"

using kelvo::fuzz::Check;

namespace {

bool Same(const kelvo::HighScoreTable& a, const kelvo::HighScoreTable& b) {
    for (int i = 1; i <= 10; ++i) {
        if (a(i).Score != b(i).Score || a(i).Name != b(i).Name) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelvo::fuzz::Scratch folder("scores");
    static const bool made = std::filesystem::create_directories(folder.Path()) || true;
    (void)made;
    static kelvo::headless::HeadlessPlatform hp(folder.Path());
    static kelvo::frmKelvo game(hp.Get());
    const std::string path = folder.Path() + "/hscores.dat";
    const std::string text(reinterpret_cast<const char*>(data), size);
    kelvo::fuzz::WriteInput(path, data, size);

    game.g.HighScores(1) = kelvo::tHighScore{"KEPT", 99};
    try {
        game.LoadHighScores();
    } catch (const kelvo::GameFailure& e) {
        Check(std::string(e.what()).find(path) != std::string::npos, "a refusal that does not name the file");
        Check(game.g.HighScores(1).Name == "KEPT", "a refused file changed the table");
        return 0;
    }
    const kelvo::HighScoreTable loaded = game.g.HighScores;
    const kelvo::ParsedHighScores parsed = kelvo::ParseHighScores(text);
    Check(parsed.badRow == 0 && Same(parsed.table, loaded), "the load and the parse differ");
    const std::string& rest = parsed.rest;

    // An entry made from the input, so that it lands anywhere in the table.
    const int32_t score = size >= 4 ? static_cast<int32_t>(uint32_t{data[0]} | (uint32_t{data[1]} << 8) |
                                                           (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 24))
                                    : 0;
    const kelvo::tHighScore entry{"FUZZ ENTRY", score};
    game.SaveHighScores(entry);
    kelvo::HighScoreTable expected = loaded;
    const bool entered = kelvo::InsertHighScore(expected, entry);
    Check(Same(game.g.HighScores, expected), "the saved table is not the entry put in at its rank");
    const std::string saved = kelvo::fuzz::ReadBack(path);
    Check(saved == (entered ? kelvo::HighScoreText(expected) + rest : text), "the file is not the table saved");
    game.LoadHighScores();
    Check(Same(game.g.HighScores, expected), "the saved file does not load back into the same table");
    return 0;
}

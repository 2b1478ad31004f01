// The runs beside the score table: a row finds its run by a name made from
// the row alone, never from what a name or a file holds; a save keeps the new
// row's run and takes the runs of rows that fell out along, leaving every
// other file alone; games saving at the same moment all keep their runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/HighScoreTable.h"
#include "game/RunShelf.h"
#include "game/ScoreRuns.h"
#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/AllAtOnce.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// Needs at least ten rows, since the index is not checked. Row i of the table comes from element i
// - 1, in the order given, with no sorting.
HighScoreTable TableOf(const std::vector<tHighScore>& rows) {
    HighScoreTable t;
    for (int32_t i = 1; i <= 10; ++i) t(i) = rows[static_cast<size_t>(i - 1)];
    return t;
}

// Scores fall by 1000 a row, from P1 with 10000 to P10 with 1000, so the rows are already in table
// order and an entry's rank is easy to foresee: 99999 goes first, 500 below them all.
std::vector<tHighScore> Rows(int32_t n = 10) {
    std::vector<tHighScore> rows;
    for (int32_t i = 1; i <= n; ++i) rows.push_back({std::string("P").append(std::to_string(i)), 1000 * (11 - i)});
    return rows;
}

TEST(RunShelf, EveryRowHasAFileOfItsOwnNamedFromTheRowAlone) {
    std::vector<tHighScore> rows = Rows();
    // Names holding path separators, a climb to a parent folder, wildcards and control characters
    // must leave no trace in the file name.
    rows[2] = {"../../etc/passwd", 8000};
    rows[3] = {"/\\:*?\"<>|\n\x01", -7000};
    rows[4] = {"", 0};
    rows[5] = {"P5", 0};  // the same score as the row above, another name
    // Ranks 9 and 10 are equal in both score and name, so only a number at the end of the file
    // name can tell them apart.
    rows[8] = rows[9] = {"TWIN", 500};
    const HighScoreTable table = TableOf(rows);
    std::set<std::string> names;
    for (int32_t i = 1; i <= 10; ++i) {
        const std::string name = RunFileName(table, i);
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsRunFileName(name));
        // The string is a set of permitted characters, not a pattern; the order of the parts is
        // checked by IsRunFileName above.
        EXPECT_EQ(name.find_first_not_of("run-0123456789abcdef.mo"), std::string::npos) << "only digits and hex";
        // A negative score keeps its sign after the dash, so -7000 begins "run--7000-".
        EXPECT_EQ(name.rfind("run-" + std::to_string(table(i).Score) + "-", 0), 0u);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 10u) << "each row a file, the twins too";
    // An ending such as "-1.demo" is seven characters long; with it cut off, twins must share the
    // score and the hex part.
    EXPECT_EQ(RunFileName(table, 9).substr(0, RunFileName(table, 9).size() - 7),
              RunFileName(table, 10).substr(0, RunFileName(table, 10).size() - 7))
        << "twins differ only in which of them they are";
    // The folder sits beside the score file. A bare file name has no folder part, so the current
    // folder stands in for it.
    EXPECT_EQ(RunFolderOf("/data/kelvo/hscores.dat"), "/data/kelvo/replays");
    EXPECT_EQ(RunFolderOf("hscores.dat"), "./replays");
}

TEST(RunShelf, OnlyTheNamesOfRunsAreRunNames) {
    // The refused names each break one part of the form: the hex must be 16 lower-case digits, the
    // closing number must be present and not reach three digits, the score must be numeric and not
    // run to 11 digits, and nothing may stand before or after.
    const struct {
        const char* name;
        bool run;
    } cases[] = {
        {"run-1000-0123456789abcdef-1.demo", true},
        {"run--250-0123456789abcdef-10.demo", true},
        {"run-1000-0123456789abcdef-1.demo.bak", false},
        {"run-1000-0123456789ABCDEF-1.demo", false},
        {"run-1000-0123456789abcde-1.demo", false},
        {"run-1000-0123456789abcdef-.demo", false},
        {"run-1000-0123456789abcdef-100.demo", false},
        {"run-x-0123456789abcdef-1.demo", false},
        {"run-12345678901-0123456789abcdef-1.demo", false},
        {"my-run.demo", false},
        {"hscores.dat", false},
        {"../run-1000-0123456789abcdef-1.demo", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRunFileName(c.name), c.run) << c.name;
}

// Lays out a score file with its replays folder beside it, as RunFolderOf expects. File names come
// from RunFileName, while the contents name the player, so a test can tell whose run a file holds
// even after it was overwritten.
struct Shelf : ::testing::Test {
    test::TestFolder folder{false};
    std::string Table() { return folder.File("hscores.dat"); }
    std::string Runs() { return folder.File("replays"); }
    std::string RunOf(const HighScoreTable& t, int32_t rank) { return Runs() + "/" + RunFileName(t, rank); }
    // Every row of t with a run that says whose it is.
    void Shelve(const HighScoreTable& t) {
        fs::create_directories(Runs());
        for (int32_t i = 1; i <= 10; ++i) test::WriteFile(RunOf(t, i), "run of " + t(i).Name);
    }
    // Collects contents, not file names, so two twins' runs with the same text count once. The
    // folder must exist, or the iterator throws.
    std::set<std::string> Held() {
        std::set<std::string> s;
        for (const auto& e : fs::directory_iterator(Runs())) s.insert(test::ReadFile(e.path().string()));
        return s;
    }
};

TEST_F(Shelf, ASaveKeepsTheNewRowsRunAndTakesAlongTheRunsOfRowsThatFellOut) {
    const tHighScore top{"NEW", 99999}, tenth{"P10", 1000}, twin{"TWIN", 500};
    // P1 to P8 end at 3000, so the two rows of 500 fill ranks 9 and 10 in order.
    std::vector<tHighScore> twins = Rows(8);
    twins.push_back(twin);
    twins.push_back(twin);
    const struct {
        const char* name;
        std::vector<tHighScore> before;
        tHighScore entry;
        std::set<std::string> held;
    } cases[] = {
        {"a new best pushes out the tenth",
         Rows(),
         top,
         {"run of NEW", "run of P1", "run of P2", "run of P3", "run of P4", "run of P5", "run of P6", "run of P7",
          "run of P8", "run of P9"}},
        // The same score and name again goes above its twin, which falls out:
        // its file now holds the new run.
        {"the tenth again",
         Rows(),
         tenth,
         {"run of NEW", "run of P1", "run of P2", "run of P3", "run of P4", "run of P5", "run of P6", "run of P7",
          "run of P8", "run of P9"}},
        {"one of twins falls out",
         twins,
         top,
         {"run of NEW", "run of P1", "run of P2", "run of P3", "run of P4", "run of P5", "run of P6", "run of P7",
          "run of P8", "run of TWIN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would otherwise show up in Held.
        fs::remove_all(Runs());
        HighScoreTable table = TableOf(c.before);
        // Runs are shelved under the old table before the entry goes in, as they would lie on disk
        // when a game saves.
        Shelve(table);
        ASSERT_TRUE(InsertHighScore(table, c.entry));
        const std::string run = "run of NEW";
        // ShelveRuns takes the table with the entry already in it. An empty answer means it has
        // nothing to report.
        EXPECT_EQ(ShelveRuns(Table(), table, c.entry, &run), "");
        EXPECT_EQ(Held(), c.held);
        // Twins are numbered among themselves, so when one falls out the one left must still find
        // a file under the name its row now gives.
        for (int32_t i = 1; i <= 10; ++i) EXPECT_TRUE(fs::exists(RunOf(table, i))) << "row " << i;
    }
}

TEST_F(Shelf, WithoutARunTheRowsThatFellOutStillLoseTheirsAndNothingElseIsTouched) {
    HighScoreTable table = TableOf(Rows());
    Shelve(table);
    // Near misses: a run-like name without the full form, a run with an extra ending, and a
    // temporary file that belongs to the score table instead of a run.
    const std::vector<std::string> others = {"notes.txt", "run-abc.demo", "run-1000-0123456789abcdef-1.demo.bak",
                                             ".hscores.dat.kelvo-Ab3xY9.tmp"};
    for (const auto& o : others) test::WriteFile(Runs() + "/" + o, "the player's");
    // This has the same temporary form, but wraps the name of a run, which is what marks it for
    // removal.
    const std::string stale = Runs() + "/." + RunFileName(table, 3) + ".kelvo-Ab3xY9.tmp";
    test::WriteFile(stale, "half a run");
    const tHighScore entry{"NEW", 99999};
    ASSERT_TRUE(InsertHighScore(table, entry));
    // With a null run the new row gets no file, yet the clearing out still happens.
    EXPECT_EQ(ShelveRuns(Table(), table, entry, nullptr), "");
    EXPECT_FALSE(fs::exists(RunOf(table, 1))) << "no run to keep";
    // Ranks 2 to 10 are now the former P1 to P9, whose files keep their names although every rank
    // moved by one.
    for (int32_t i = 2; i <= 10; ++i) EXPECT_TRUE(fs::exists(RunOf(table, i))) << "row " << i;
    EXPECT_EQ(Held().count("run of P10"), 0u);
    EXPECT_FALSE(fs::exists(stale)) << "a killed write's leftover";
    for (const auto& o : others) EXPECT_TRUE(fs::exists(Runs() + "/" + o)) << o;
}

TEST_F(Shelf, ARunThatCannotBeKeptIsSaidAndTheSaveGoesOn) {
    // A plain file under the folder's name makes it impossible to create the folder.
    test::WriteFile(Runs(), "a file where the folder goes");
    HighScoreTable table = TableOf(Rows());
    const tHighScore entry{"NEW", 99999};
    ASSERT_TRUE(InsertHighScore(table, entry));
    const std::string run = "run";
    // The failure comes back as text naming the folder and the cause, not as an exception, so the
    // caller can carry on with its save.
    const std::string said = ShelveRuns(Table(), table, entry, &run);
    EXPECT_NE(said.find(Runs()), std::string::npos) << said;
    EXPECT_NE(said.find("not a folder"), std::string::npos) << said;
}

// Keeps a run that names its row, as a recording keeps the game so far.
class RunOfTheRow : public ScoreRuns {
public:
    void TableRead(std::string&, bool&) override {}
    // Runs from within the game's save and is handed the table to shelve against. The answer is
    // stored for the caller to look at once the save returns.
    void Saving(const HighScoreTable& table, const tHighScore& entry) override {
        const std::string run = "run of " + entry.Name;
        said = ShelveRuns(file, table, entry, &run);
    }
    void Watch(int32_t) override {}
    // The score file's path must be set before the first save; said stays empty as long as the
    // runs are kept.
    std::string file, said;
};

// Games that enter their scores at the same moment, each its own process
// with the table it loaded at its start: every score keeps its run, and the
// rows they push out lose theirs.
TEST_F(Shelf, GamesSavingAtTheSameMomentAllKeepTheirRuns) {
    constexpr int kRounds = 25, kGames = 4;
    // The order in which the games get to save differs from run to run, so one round would prove
    // little.
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(Runs());
        HighScoreTable start = TableOf(Rows());
        test::WriteFile(Table(), HighScoreText(start));
        Shelve(start);
        const std::string failed = test::AllAtOnce(kGames, [&](int k, const std::function<void()>& go) {
            headless::HeadlessPlatform mine{folder.Path()};
            frmKelvo player{mine.Get()};
            RunOfTheRow runs;
            runs.file = Table();
            player.scoreRuns = &runs;
            // Loading comes before go, so it stays out of the contested part and each save starts
            // from a table that may since have gone stale.
            player.LoadHighScores();
            go();
            // Scores of 20000 to 20003 all beat P1's 10000, so the four games take ranks 1 to 4
            // and push out P7 to P10.
            player.SaveHighScores(tHighScore{std::string("G").append(std::to_string(k)), 20000 + k});
            // The message is local to this game; throwing passes it out to AllAtOnce, whose result
            // is checked below.
            if (!runs.said.empty()) throw std::runtime_error(runs.said);
        });
        EXPECT_EQ(failed, "") << "round " << round;
        headless::HeadlessPlatform hp{folder.Path()};
        frmKelvo reader{hp.Get()};
        // Reads the table back from disk with a fresh game, since no single player's memory is the
        // final word.
        reader.LoadHighScores();
        std::set<std::string> rows;
        for (int32_t i = 1; i <= 10; ++i) {
            rows.insert("run of " + reader.g.HighScores(i).Name);
            EXPECT_EQ(test::ReadFile(RunOf(reader.g.HighScores, i)), "run of " + reader.g.HighScores(i).Name)
                << "round " << round << ", row " << i;
        }
        // The loop above finds missing or mixed-up runs; comparing the whole sets also finds runs
        // left behind by rows that were pushed out.
        EXPECT_EQ(Held(), rows) << "round " << round << ": exactly the runs of the rows";
        // G0 and G3 are the lowest and highest of the new scores, and each must be there once.
        EXPECT_EQ(rows.count("run of G0") + rows.count("run of G3"), 2u);
        // An EXPECT does not leave the loop, so this stops the later rounds from repeating the
        // same failure.
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace kelvo

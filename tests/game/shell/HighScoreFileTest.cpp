// The high-score file: its exact line format, what reads back, and that a
// damaged file or a failed write never costs the player the table.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

std::string Rows(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(1000 * (11 - i)) + ",\"P" + std::to_string(i) + "\"\r\n";
    return s;
}

struct HighScoreFile : ::testing::Test {
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    frmKelvo game{hp.Get()};
    std::string Path() { return folder.File("hscores.dat"); }
};

TEST_F(HighScoreFile, WritesTheExactFormatAndReadsItBack) {
    const tHighScore rows[10] = {{"ACE", 4500}, {"", 4000}, {"  SPACED  ", 3000}, {"B", 2000}, {"C", 0},
                                 {"D", -5},     {"E", -100}, {" ", -2147483647 - 1}, {"F G", -2147483647 - 1},
                                 {"LAST", -2147483647 - 1}};
    for (int i = 1; i <= 10; ++i) game.g.HighScores(i) = rows[i - 1];
    game.SaveHighScores();
    const std::string text = test::ReadFile(Path());
    EXPECT_EQ(text.rfind("4500,\"ACE\"\r\n4000,\"\"\r\n3000,\"  SPACED  \"\r\n2000,\"B\"\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n-100,\"E\"\r\n-2147483648,\" \"\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 20), "-2147483648,\"LAST\"\r\n");

    for (int i = 1; i <= 10; ++i) game.g.HighScores(i) = tHighScore{};
    game.LoadHighScores();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(game.g.HighScores(i).Name, rows[i - 1].Name) << "row " << i;
        EXPECT_EQ(game.g.HighScores(i).Score, rows[i - 1].Score) << "row " << i;
    }
}

TEST_F(HighScoreFile, ReadsBlanksBeforeFieldsAndOnlyTenRows) {
    test::WriteFile(Path(), "  12 , \"X\"\r\n" + Rows(10).substr(Rows(1).size()) + "77,\"ELEVENTH\"\r\n");
    game.LoadHighScores();
    EXPECT_EQ(game.g.HighScores(1).Score, 12);
    EXPECT_EQ(game.g.HighScores(1).Name, "X");
    EXPECT_EQ(game.g.HighScores(10).Name, "P10");
}

TEST_F(HighScoreFile, DamagedFilesFailNamingTheFileAndRowAndKeepTheTable) {
    struct Case {
        const char* name;
        std::string contents;
        const char* row;
    } cases[] = {
        {"nine rows", Rows(9), "row 10"},
        {"empty", "", "row 1"},
        {"no comma", Rows(2) + "500 \"X\"\r\n" + Rows(7), "row 3"},
        {"not a number", Rows(4) + "abc,\"X\"\r\n" + Rows(5), "row 5"},
        {"unclosed name", Rows(9) + "5,\"X\r\n", "row 10"},
        {"score out of range", "2147483648,\"X\"\r\n" + Rows(9), "row 1"},
        {"text after the name", Rows(1) + "5,\"X\"Y\r\n" + Rows(8), "row 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.g.HighScores(1) = tHighScore{"KEPT", 99};
        test::WriteFile(Path(), c.contents);
        try {
            game.LoadHighScores();
            ADD_FAILURE() << "loaded";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(Path()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.row), std::string::npos) << e.what();
        }
        EXPECT_EQ(game.g.HighScores(1).Name, "KEPT");
    }
}

TEST_F(HighScoreFile, MissingFileFails) {
    EXPECT_THROW(game.LoadHighScores(), GameFailure);
}

TEST_F(HighScoreFile, ANewTableKeepsTheFilesPermissions) {
    for (const auto perms : {std::filesystem::perms(0660), std::filesystem::perms(0600)}) {
        test::WriteFile(Path(), Rows(10));
        std::filesystem::permissions(Path(), perms);
        game.LoadHighScores();
        game.SaveHighScores();
        EXPECT_EQ(std::filesystem::status(Path()).permissions(), perms);
    }
}

TEST_F(HighScoreFile, AFailedWriteLeavesTheOldFileWhole) {
    test::WriteFile(Path(), Rows(10));
    game.LoadHighScores();
    game.g.HighScores(1).Name = "CHANGED";
    // A write cut short by a file-size limit works for every user, root too.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        game.SaveHighScores();
        ADD_FAILURE() << "saved past the file-size limit";
    } catch (const GameFailure& e) {
        // The file and the reason of the step that failed.
        EXPECT_NE(std::string(e.what()).find(Path() + ": " + std::strerror(EFBIG)), std::string::npos) << e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(test::ReadFile(Path()), Rows(10));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the temporary file was left behind";

    if (geteuid() != 0) {  // root writes into any folder
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_THROW(game.SaveHighScores(), GameFailure);
        EXPECT_EQ(test::ReadFile(Path()), Rows(10));
    }
}

}  // namespace
}  // namespace kelvo

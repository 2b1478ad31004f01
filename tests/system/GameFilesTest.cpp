// Where the game finds its files: beside the executable when the data is
// there, otherwise installed, with the player's table under XDG_DATA_HOME or
// ~/.local/share; and the first start's copy of the shipped table, which
// never touches a table already there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <map>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/GameFiles.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// A fake machine: <root>/prefix/bin for the executable and the installed
// data folder beside it, either of them holding the game's data.
struct Layout {
    test::TestFolder root{false};
    std::string bin = root.File("prefix/bin");
    std::string data = InstalledDataFolder(bin);

    Layout(bool dataBeside, bool dataInstalled) {
        fs::create_directories(bin);
        fs::create_directories(data);
        if (dataBeside) test::CopyAssets(bin);
        if (dataInstalled) test::CopyAssets(data);
    }
};

Environment With(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        const auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(GameFiles, TheInstalledDataFolderBelongsToTheExecutablesPrefix) {
    EXPECT_EQ(InstalledDataFolder("/opt/game/bin"), "/opt/game/share/kelvo");
    EXPECT_EQ(InstalledDataFolder("/usr/bin"), "/usr/share/kelvo");
}

TEST(GameFiles, BesideWhenTheDataIsThereOrNowhereElse) {
    for (const bool installedToo : {true, false}) {
        Layout l(true, installedToo);
        const GameFiles f = LocateGameFiles(l.bin, With({{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x"}}));
        EXPECT_FALSE(f.installed);
        EXPECT_EQ(f.dataFolder, l.bin);
        EXPECT_EQ(f.highScoresFile, l.bin + "/hscores.dat");
    }
    // Neither place holds it: the failure is the one of old, naming the file
    // missing beside the executable.
    Layout none(false, false);
    const GameFiles f = LocateGameFiles(none.bin, With({{"HOME", "/home/p"}}));
    EXPECT_FALSE(f.installed);
    EXPECT_EQ(f.dataFolder, none.bin);
}

TEST(GameFiles, InstalledTheTableIsInThePlayersDataFolder) {
    const struct {
        std::map<std::string, std::string> env;
        std::string table;
    } cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/kelvo/hscores.dat"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/data/p"}}, "/data/p/kelvo/hscores.dat"},
        // Empty or relative: not a base folder, as the base directory rules say.
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", ""}}, "/home/p/.local/share/kelvo/hscores.dat"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "relative/data"}}, "/home/p/.local/share/kelvo/hscores.dat"},
        {{{"XDG_DATA_HOME", "/data/p"}}, "/data/p/kelvo/hscores.dat"},
    };
    Layout l(false, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const GameFiles f = LocateGameFiles(l.bin, With(c.env));
        EXPECT_TRUE(f.installed);
        EXPECT_EQ(f.dataFolder, l.data);
        EXPECT_EQ(f.highScoresFile, c.table);
    }
}

TEST(GameFiles, WithoutHomeTheAccountsOwnFolderIsUsed) {
    Layout l(false, true);
    for (const char* home : {"", "relative/home"}) {
        const GameFiles f = LocateGameFiles(l.bin, With({{"HOME", home}}));
        ASSERT_FALSE(f.highScoresFile.empty());
        EXPECT_EQ(f.highScoresFile.front(), '/') << f.highScoresFile;
        EXPECT_NE(f.highScoresFile.find("/.local/share/kelvo/hscores.dat"), std::string::npos) << f.highScoresFile;
    }
}

struct Prepared : ::testing::Test {
    Layout layout{false, true};
    std::string home = layout.root.File("home");
    GameFiles files = LocateGameFiles(layout.bin, With({{"HOME", home}}));
    std::string shipped = test::ReadFile(layout.data + "/hscores.dat");

    mode_t mask = umask(022);

    void SetUp() override { fs::create_directory(home); }
    void TearDown() override { umask(mask); }
    static mode_t Mode(const std::string& path) {
        struct stat s {};
        EXPECT_EQ(stat(path.c_str(), &s), 0) << path;
        return s.st_mode & 07777;
    }
};

TEST_F(Prepared, TheFirstStartCopiesTheShippedTableIntoNewPrivateFolders) {
    ASSERT_EQ(files.highScoresFile, home + "/.local/share/kelvo/hscores.dat");
    PrepareHighScores(files);
    EXPECT_EQ(test::ReadFile(files.highScoresFile), shipped);
    EXPECT_EQ(Mode(files.highScoresFile), 0644u);
    for (const char* folder : {"/.local", "/.local/share", "/.local/share/kelvo"}) {
        EXPECT_EQ(Mode(home + folder), 0700u) << folder;
    }
    // Nothing but the table: no temporary file left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(home + "/.local/share/kelvo"), fs::directory_iterator()), 1);
}

TEST_F(Prepared, ATableAlreadyThereIsNeverTouchedHoweverDamaged) {
    fs::create_directories(home + "/.local/share/kelvo");
    for (const std::string& contents :
         {std::string("12,\"MINE\"\r\n"), std::string("not a table at all"), std::string()}) {
        test::WriteFile(files.highScoresFile, contents);
        PrepareHighScores(files);
        EXPECT_EQ(test::ReadFile(files.highScoresFile), contents);
    }
    // A link to nowhere is the player's business too.
    fs::remove(files.highScoresFile);
    fs::create_symlink(home + "/elsewhere.dat", files.highScoresFile);
    PrepareHighScores(files);
    EXPECT_TRUE(fs::is_symlink(files.highScoresFile));
    EXPECT_FALSE(fs::exists(home + "/elsewhere.dat"));
}

TEST_F(Prepared, BesideTheExecutableNothingIsMade) {
    Layout beside(true, false);
    fs::remove(beside.bin + "/hscores.dat");
    PrepareHighScores(LocateGameFiles(beside.bin, With({{"HOME", home}})));
    EXPECT_FALSE(fs::exists(beside.bin + "/hscores.dat"));
    EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(Prepared, WhatCannotBeMadeIsAFailureThatNamesIt) {
    // The folder cannot be made: a file stands where it would be.
    test::WriteFile(home + "/.local", "");
    try {
        PrepareHighScores(files);
        FAIL() << "no failure";
    } catch (const GameFailure& e) {
        EXPECT_NE(std::string(e.what()).find(home + "/.local"), std::string::npos) << e.what();
    }
    fs::remove(home + "/.local");
    // The shipped table is missing.
    fs::remove(layout.data + "/hscores.dat");
    try {
        PrepareHighScores(files);
        FAIL() << "no failure";
    } catch (const GameFailure& e) {
        EXPECT_NE(std::string(e.what()).find(layout.data + "/hscores.dat"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(files.highScoresFile));
}

// The game reads the player's copy and writes its scores there, never into
// the installed data folder.
TEST_F(Prepared, TheGameKeepsItsScoresInThePlayersTable) {
    PrepareHighScores(files);
    headless::HeadlessPlatform hp(files.dataFolder);
    Platform platform{hp.display,       hp.keyboard,         hp.mouse, hp.audio, hp.clock, hp.random, hp.messageBox,
                      files.dataFolder, files.highScoresFile};
    frmKelvo game(platform);
    game.LoadHighScores();
    game.SaveHighScores(tHighScore{"PLAYER", 99999});
    EXPECT_EQ(test::ReadFile(files.highScoresFile).rfind("99999,\"PLAYER\"\r\n", 0), 0u);
    EXPECT_EQ(test::ReadFile(layout.data + "/hscores.dat"), shipped);
}

}  // namespace
}  // namespace kelvo

// The high-score file: what loads, that a save merges, that a damaged or
// endless file or a failed write never costs the player the table, and that
// a save follows links and keeps to the file's own permissions.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/HighScoreTable.h"
#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/GameFiles.h"
#include "tests/support/AllAtOnce.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ScoreRows.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

std::string Rows(int n) { return test::ScoreRows(n); }

struct HighScoreFile : ::testing::Test {
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    frmKelvo game{hp.Get()};
    std::string Path() { return folder.File("hscores.dat"); }
};

TEST_F(HighScoreFile, LoadsTheTableTheFileHolds) {
    test::WriteFile(Path(), "4500,\"ACE\"\r\n" + Rows(9) + "77,\"ELEVENTH\"\r\n");
    game.LoadHighScores();
    EXPECT_EQ(game.g.HighScores(1).Name, "ACE");
    EXPECT_EQ(game.g.HighScores(1).Score, 4500);
    EXPECT_EQ(game.g.HighScores(10).Name, "P9");
    EXPECT_EQ(game.g.HighScores(10).Score, 2000);
}

TEST_F(HighScoreFile, ASavePutsTheEntryAtItsRankInTheTableOfTheFile) {
    const struct {
        const char* name;
        int32_t score;
        std::string file;
    } cases[] = {
        {"  SPACED  ", 10000, "10000,\"  SPACED  \"\r\n" + Rows(9)},
        {"", 1000, Rows(9) + "1000,\"\"\r\n"},
        {"LOW", 999, Rows(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(Path(), Rows(10));
        game.SaveHighScores(tHighScore{c.name, c.score});
        EXPECT_EQ(test::ReadFile(Path()), c.file);
        EXPECT_EQ(HighScoreText(game.g.HighScores), c.file) << "the table in memory is the one saved";
    }
}

TEST_F(HighScoreFile, ASaveMergesWhatAnotherGameSavedSinceThisOneLoaded) {
    test::WriteFile(Path(), Rows(10));
    frmKelvo other{hp.Get()};
    game.LoadHighScores();
    other.LoadHighScores();
    other.SaveHighScores(tHighScore{"B", 116815});
    game.SaveHighScores(tHighScore{"A", 233305});
    EXPECT_EQ(test::ReadFile(Path()), "233305,\"A\"\r\n116815,\"B\"\r\n" + Rows(8));
    // The bar rose meanwhile: a score the other game pushed out does not enter.
    other.SaveHighScores(tHighScore{"C", 5000});
    other.SaveHighScores(tHighScore{"D", 5000});
    game.SaveHighScores(tHighScore{"LATE", 4000});
    EXPECT_EQ(test::ReadFile(Path()).find("LATE"), std::string::npos);
    EXPECT_EQ(game.g.HighScores(8).Name, "D");
    EXPECT_EQ(game.g.HighScores(10).Name, "P6");
}

TEST_F(HighScoreFile, ASaveKeepsTheLinesAfterTheTenthAsTheyWere) {
    const std::string after = "77,\"ELEVENTH\"\r\nnot a row at all\r\n";
    test::WriteFile(Path(), Rows(10) + after);
    game.SaveHighScores(tHighScore{"NEW", 99999});
    EXPECT_EQ(test::ReadFile(Path()), "99999,\"NEW\"\r\n" + Rows(9) + after);
}

TEST_F(HighScoreFile, ASaveNeverReplacesADamagedTable) {
    const std::string damaged = Rows(4) + "abc,\"X\"\r\n" + Rows(5);
    test::WriteFile(Path(), damaged);
    try {
        game.SaveHighScores(tHighScore{"NEW", 99999});
        ADD_FAILURE() << "saved over a damaged table";
    } catch (const GameFailure& e) {
        EXPECT_NE(std::string(e.what()).find("malformed high-score file " + Path() + ", row 5"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(test::ReadFile(Path()), damaged);
}

TEST_F(HighScoreFile, DamagedFilesFailNamingTheFileAndRowAndKeepTheTable) {
    // What makes a row bad is the table's text (tests/game/HighScoreTableTest.cpp);
    // here, that the load says which file and row and keeps the table.
    const struct {
        std::string contents;
        const char* says;
    } cases[] = {
        {"", ", row 1: the file ends before row 1 of 10"},
        {Rows(4) + "abc,\"X\"\r\n" + Rows(5), ", row 5: the score is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        game.g.HighScores(1) = tHighScore{"KEPT", 99};
        test::WriteFile(Path(), c.contents);
        try {
            game.LoadHighScores();
            ADD_FAILURE() << "loaded";
        } catch (const GameFailure& e) {
            EXPECT_EQ(std::string(e.what()), "malformed high-score file " + Path() + c.says);
        }
        EXPECT_EQ(game.g.HighScores(1).Name, "KEPT");
    }
}

TEST_F(HighScoreFile, MissingFileFails) { EXPECT_THROW(game.LoadHighScores(), GameFailure); }

TEST_F(HighScoreFile, ANewTableKeepsTheFilesPermissions) {
    for (const auto perms : {std::filesystem::perms(0660), std::filesystem::perms(0600)}) {
        test::WriteFile(Path(), Rows(10));
        std::filesystem::permissions(Path(), perms);
        game.SaveHighScores(tHighScore{"NEW", 99999});
        EXPECT_EQ(std::filesystem::status(Path()).permissions(), perms);
    }
}

TEST_F(HighScoreFile, AFailedWriteLeavesTheOldFileWhole) {
    test::WriteFile(Path(), Rows(10));
    // A write cut short by a file-size limit works for every user, root too.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        game.SaveHighScores(tHighScore{"CHANGED", 99999});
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
}

TEST_F(HighScoreFile, WhatIsNoTableIsRefusedAtOnceNamingTheReason) {
    test::ForEachHostileFile(Path(), kMaxHighScoreFileBytes, [&](const char* says) {
        game.g.HighScores(1) = tHighScore{"KEPT", 99};
        try {
            game.LoadHighScores();
            ADD_FAILURE() << "loaded";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(Path()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
        EXPECT_EQ(game.g.HighScores(1).Name, "KEPT");
    });
}

TEST_F(HighScoreFile, AnUnreadableTableSaysWhy) {
    test::WriteFile(Path(), Rows(10));
    std::filesystem::permissions(Path(), std::filesystem::perms::none);
    test::GiveToPlayer(folder.Path());
    test::GiveToPlayer(Path());
    const std::string said = test::AsPlayer([&] {
        game.LoadHighScores();
        return std::string("loaded");
    });
    EXPECT_NE(said.find(Path() + ": " + std::strerror(EACCES)), std::string::npos) << said;
}

TEST_F(HighScoreFile, ASaveThroughALinkReplacesTheTableItNames) {
    // The link stays a link, and the new table is made beside the one it
    // names, in a folder that need not be the link's: here the link's folder
    // is closed to the player, the table's open.
    const std::string elsewhere = folder.File("elsewhere");
    test::MakeFolder(elsewhere);
    const std::string table = elsewhere + "/table.dat";
    test::WriteFile(table, Rows(10));
    test::MakeLink(Path(), "elsewhere/table.dat");
    for (const auto& p : {folder.Path(), elsewhere, table, Path()}) test::GiveToPlayer(p);
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    struct stat before {};
    stat(table.c_str(), &before);
    const std::string said = test::AsPlayer([&] {
        game.SaveHighScores(tHighScore{"THROUGH", 99999});
        return std::string("saved");
    });
    EXPECT_EQ(said, "saved");
    struct stat st {};
    ASSERT_EQ(lstat(Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_NE(test::ReadFile(table).find("\"THROUGH\""), std::string::npos);
    ASSERT_EQ(stat(table.c_str(), &st), 0);
    EXPECT_NE(st.st_ino, before.st_ino) << "written in place rather than replaced whole";
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(elsewhere)) entries += e.exists();
    EXPECT_EQ(entries, 1) << "a temporary file was left beside the table";
}

TEST_F(HighScoreFile, ATableThePlayerMayNotWriteIsNotReplaced) {
    struct Case {
        const char* name;
        std::filesystem::perms mode;
        bool someoneElses;
    } cases[] = {
        {"read-only", std::filesystem::perms(0444), false},
        {"another user's", std::filesystem::perms(0644), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(Path(), Rows(10));
        std::filesystem::permissions(Path(), c.mode);
        test::GiveToPlayer(folder.Path());
        test::GiveToPlayer(Path());
        if (c.someoneElses && !test::GiveToSomeoneElse(Path())) {
            std::printf("skipped: only root can give a file to another user\n");
            continue;
        }
        struct stat before {};
        stat(Path().c_str(), &before);
        const std::string said = test::AsPlayer([&] {
            game.SaveHighScores(tHighScore{"CHANGED", 99999});
            return std::string("saved");
        });
        EXPECT_NE(said.find("cannot write the high-score file " + Path() + ": " + std::strerror(EACCES)),
                  std::string::npos)
            << said;
        EXPECT_EQ(test::ReadFile(Path()), Rows(10));
        struct stat after {};
        stat(Path().c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(HighScoreFile, AWritableTableInAFolderThePlayerMayNotWriteIsWrittenInPlace) {
    // The old table is the longer one, so that its end must be cut off.
    const std::string longTenth = "1000,\"A LONG OLD TENTH NAME THAT DROPS OUT\"\r\n";
    test::WriteFile(Path(), Rows(9) + longTenth);
    test::GiveToPlayer(folder.Path());
    test::GiveToPlayer(Path());
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    struct stat before {};
    stat(Path().c_str(), &before);
    const std::string said = test::AsPlayer([&] {
        game.SaveHighScores(tHighScore{"IN PLACE", 99999});
        return std::string("saved");
    });
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(test::ReadFile(Path()), "99999,\"IN PLACE\"\r\n" + Rows(9));
    struct stat after {};
    stat(Path().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A full disk or a file-size limit in the middle of writing in place: the
// file still holds the old table, whole, and it loads.
TEST_F(HighScoreFile, AFailedWriteInPlaceLeavesATableThatLoads) {
    const std::string old = Rows(10);
    test::WriteFile(Path(), old);
    test::GiveToPlayer(folder.Path());
    test::GiveToPlayer(Path());
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    const std::string longName(200, 'N');
    const std::string said = test::AsPlayer([&] {
        // Room for a few bytes more than the old table, not for the new one.
        rlimit small{};
        small.rlim_cur = small.rlim_max = old.size() + 8;
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        game.SaveHighScores(tHighScore{longName, 99999});
        return std::string("saved");
    });
    EXPECT_NE(said.find("cannot write the high-score file " + Path() + ": " + std::strerror(EFBIG)), std::string::npos)
        << said;
    EXPECT_EQ(test::ReadFile(Path()), old);
    game.LoadHighScores();
    EXPECT_EQ(game.g.HighScores(10).Name, "P10");
}

// Only files named as the program names its own temporary files, and no
// one's lock holds, are taken for the leftovers of a killed save; the
// player's own files beside the table are never touched.
TEST_F(HighScoreFile, ASaveRemovesOnlyTheTemporaryFilesOfSavesThatWereKilled) {
    test::WriteFile(Path(), Rows(10));
    const std::string stale = folder.File(".hscores.dat.kelvo-Ab3xY9.tmp");
    const std::string saving = folder.File(".hscores.dat.kelvo-Zz9Zz9.tmp");  // a save going on now holds its lock
    const std::vector<std::string> kept = {Path() + ".backup",
                                           Path() + ".2026v1",
                                           Path() + ".Ab3xY9",
                                           Path() + ".bak",
                                           folder.File(".hscores.dat.kelvo-Ab3xY9"),
                                           folder.File(".hscores.dat.kelvo-Ab3xY.tmp"),
                                           folder.File(".hscores.dat.kelvo-Ab3xY9.tmp.x"),
                                           folder.File(".other.dat.kelvo-Ab3xY9.tmp"),
                                           folder.File("lvl.map.backup"),
                                           saving};
    test::WriteFile(stale, "half a tab");
    for (const auto& k : kept) test::WriteFile(k, "not ours to remove");
    const int lock = open(saving.c_str(), O_RDONLY);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    game.SaveHighScores(tHighScore{"NEW", 99999});
    close(lock);
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const auto& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
}

// Games that enter their scores at the same moment, each its own process
// with the table it loaded at its start: every score is kept and no save
// fails.
TEST_F(HighScoreFile, GamesSavingAtTheSameMomentAllKeepTheirScores) {
    constexpr int kRounds = 40, kGames = 4;
    for (int round = 0; round < kRounds; ++round) {
        test::WriteFile(Path(), Rows(10));
        const std::string failed = test::AllAtOnce(kGames, [&](int k, const std::function<void()>& go) {
            headless::HeadlessPlatform mine{folder.Path()};
            frmKelvo player{mine.Get()};
            player.LoadHighScores();
            go();
            player.SaveHighScores(tHighScore{"G" + std::to_string(k), 20000 + k});
        });
        EXPECT_EQ(failed, "") << "round " << round << ": a save failed";
        game.LoadHighScores();
        for (int k = 0; k < kGames; ++k) {
            EXPECT_EQ(game.g.HighScores(kGames - k).Name, std::string("G").append(std::to_string(k)))
                << "round " << round;
        }
        EXPECT_EQ(game.g.HighScores(kGames + 1).Name, "P1") << "round " << round;
        if (HasFailure()) break;
    }
}

std::atomic<bool> gFailPermissionCopy{false};

TEST_F(HighScoreFile, AFailedPermissionCopyFailsTheSaveAndKeepsTheTable) {
    test::WriteFile(Path(), Rows(10));
    std::filesystem::permissions(Path(), std::filesystem::perms(0664));
    gFailPermissionCopy = true;
    try {
        game.SaveHighScores(tHighScore{"CHANGED", 99999});
        ADD_FAILURE() << "saved with the permissions lost";
    } catch (const GameFailure& e) {
        EXPECT_NE(std::string(e.what()).find(Path() + ": " + std::strerror(EPERM)), std::string::npos) << e.what();
    }
    gFailPermissionCopy = false;
    EXPECT_EQ(test::ReadFile(Path()), Rows(10));
    EXPECT_EQ(std::filesystem::status(Path()).permissions(), std::filesystem::perms(0664));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

}  // namespace
}  // namespace kelvo

// The test's own fchmod stands in front of the C library's, so that a test
// can make the permission copy of a save fail.
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    if (kelvo::gFailPermissionCopy) {
        errno = EPERM;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

// The high-score file: its exact line format, what reads back, that a damaged
// or endless file or a failed write never costs the player the table, and
// that a save follows links and keeps to the file's own permissions.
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
#include <vector>

#include "game/frmKelvo.h"
#include "platform/GameFiles.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// Each test lets the game save or load a table in a folder of its own, then compares the bytes on
// disk, the rows in memory and the text of the failure. Rows makes the well-formed lines that the
// tests use whole, cut or with a bad line put in: Rows(10) runs from 10000,"P1" down to
// 1000,"P10". Tests about access rights hand the files to the player and run the call as that
// player, because root passes over mode bits. Saves are told apart by inode: a new number means
// the table was replaced, the same one that it was written in place. Two failures are forced from
// outside the game, one by a file-size limit and one by the fchmod at the end, which a flag
// switches.
std::string Rows(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(1000 * (11 - i)) + ",\"P" + std::to_string(i) + "\"\r\n";
    return s;
}

struct HighScoreFile : ::testing::Test {
    // The order of the members matters: the platform is built from the folder's path and the game
    // from the platform, so each must exist before the next.
    test::TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    frmKelvo game{hp.Get()};
    std::string Path() { return folder.File("hscores.dat"); }
};

TEST_F(HighScoreFile, WritesTheExactFormatAndReadsItBack) {
    // The last rows hold the smallest int. It is written as a subtraction because 2147483648
    // itself does not fit in an int.
    const tHighScore rows[10] = {{"ACE", 4500},
                                 {"", 4000},
                                 {"  SPACED  ", 3000},
                                 {"B", 2000},
                                 {"C", 0},
                                 {"D", -5},
                                 {"E", -100},
                                 {" ", -2147483647 - 1},
                                 {"F G", -2147483647 - 1},
                                 {"LAST", -2147483647 - 1}};
    for (int i = 1; i <= 10; ++i) game.g.HighScores(i) = rows[i - 1];
    game.SaveHighScores();
    const std::string text = test::ReadFile(Path());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with these rows.
    EXPECT_EQ(text.rfind("4500,\"ACE\"\r\n4000,\"\"\r\n3000,\"  SPACED  \"\r\n2000,\"B\"\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\n-100,\"E\"\r\n-2147483648,\" \"\r\n"), std::string::npos);
    // The last row is 20 characters long: 11 for the number, 1 for the comma, 6 for the quoted
    // name and 2 for the line end. Nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - 20), "-2147483648,\"LAST\"\r\n");

    // The table is emptied first, so that the values compared below can come only from the file.
    for (int i = 1; i <= 10; ++i) game.g.HighScores(i) = tHighScore{};
    game.LoadHighScores();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(game.g.HighScores(i).Name, rows[i - 1].Name) << "row " << i;
        EXPECT_EQ(game.g.HighScores(i).Score, rows[i - 1].Score) << "row " << i;
    }
}

TEST_F(HighScoreFile, ReadsBlanksBeforeFieldsAndOnlyTenRows) {
    // Cutting off the length of Rows(1) drops the first row and leaves P2 to P10. With the spaced
    // row in front that makes ten, and the eleventh must not push P10 out of the last place.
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
        // The row at which reading must stop. In "no comma" two good rows come before the bad one,
        // hence row 3, and the seven after it bring the file to ten, so that a short file cannot
        // be the cause.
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
            // This records a failure without throwing, so the handler below does not swallow it
            // and the other cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(Path()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.row), std::string::npos) << e.what();
        }
        // In "nine rows" nine good rows are read before the failure, so the old name survives only
        // if no row reaches the table until all ten have been read.
        EXPECT_EQ(game.g.HighScores(1).Name, "KEPT");
    }
}

// The folder starts without a table, and no test file is written here.
TEST_F(HighScoreFile, MissingFileFails) { EXPECT_THROW(game.LoadHighScores(), GameFailure); }

TEST_F(HighScoreFile, ANewTableKeepsTheFilesPermissions) {
    // Two different modes, so that a save giving every new file one fixed mode cannot pass.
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
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again. The table needs 117 bytes, so the write stops after 16.
    small.rlim_cur = 16;
    // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead, and the save can report it.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    try {
        game.SaveHighScores();
        ADD_FAILURE() << "saved past the file-size limit";
    } catch (const GameFailure& e) {
        // The file and the reason of the step that failed.
        EXPECT_NE(std::string(e.what()).find(Path() + ": " + std::strerror(EFBIG)), std::string::npos) << e.what();
    }
    // The limit holds for the whole process, so it is lifted before anything else is written, and
    // while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(test::ReadFile(Path()), Rows(10));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

TEST_F(HighScoreFile, WhatIsNoTableIsRefusedAtOnceNamingTheReason) {
    // The callback receives the words that the failure must contain besides the path. The row is
    // set anew in each call, so every refusal is checked against a known table.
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
    // The returned text is "loaded" if the read succeeds; otherwise it must carry the failure's
    // message.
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
    // The link's target is relative, so it is resolved from the folder that holds the link, not
    // from the working directory.
    test::MakeLink(Path(), "elsewhere/table.dat");
    for (const auto& p : {folder.Path(), elsewhere, table, Path()}) test::GiveToPlayer(p);
    // Closed only after the link and the table exist, since 0555 refuses new entries to everyone
    // but root.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    struct stat before {};
    stat(table.c_str(), &before);
    game.LoadHighScores();
    game.g.HighScores(1).Name = "THROUGH";
    const std::string said = test::AsPlayer([&] {
        game.SaveHighScores();
        return std::string("saved");
    });
    EXPECT_EQ(said, "saved");
    struct stat st {};
    // lstat looks at the link itself, while the stat below follows it to the table.
    ASSERT_EQ(lstat(Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
    EXPECT_NE(test::ReadFile(table).find("\"THROUGH\""), std::string::npos);
    ASSERT_EQ(stat(table.c_str(), &st), 0);
    // A file made while the old table still exists cannot share its inode number, so a different
    // number proves a replacement.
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
    // In a folder the player can write to, the system would allow a rename over either file,
    // because that depends on the folder's rights and not the file's. The refusal must therefore
    // come from the save itself.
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
        // Taken after the mode and the owner are settled, so that any later difference is the
        // save's doing.
        struct stat before {};
        stat(Path().c_str(), &before);
        game.LoadHighScores();
        game.g.HighScores(1).Name = "CHANGED";
        const std::string said = test::AsPlayer([&] {
            game.SaveHighScores();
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
    // The tail stands after the tenth row, so the load ignores it, but it makes the old file
    // longer than the new one.
    test::WriteFile(Path(), Rows(10) + "a longer old tail that must not stay after the new table\r\n");
    test::GiveToPlayer(folder.Path());
    test::GiveToPlayer(Path());
    // No temporary file can be made in this folder, which leaves writing into the existing file as
    // the only way to save.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0555));
    struct stat before {};
    stat(Path().c_str(), &before);
    game.LoadHighScores();
    game.g.HighScores(1).Name = "IN PLACE";
    const std::string said = test::AsPlayer([&] {
        game.SaveHighScores();
        return std::string("saved");
    });
    EXPECT_EQ(said, "saved");
    game.g.HighScores(1).Name = "";
    game.LoadHighScores();
    EXPECT_EQ(game.g.HighScores(1).Name, "IN PLACE");
    // "IN PLACE" is six characters longer than "P1", so the file must grow from 112 bytes to 118.
    // Without truncation the old tail would keep it at 170.
    EXPECT_EQ(test::ReadFile(Path()).size(), Rows(10).size() + 6);
    struct stat after {};
    stat(Path().c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(HighScoreFile, ASaveRemovesTheTemporaryFilesOfSavesThatWereKilled) {
    test::WriteFile(Path(), Rows(10));
    game.LoadHighScores();
    const std::string stale = Path() + ".Ab3xY9";
    const std::string saving = Path() + ".Zz9Zz9";  // a save going on now holds its lock
    // Each name misses the form of a temporary file in one way: too few characters after the dot,
    // too many, or another table's name. The last has the right form and is kept only for its
    // lock.
    const std::vector<std::string> kept = {Path() + ".bak", Path() + ".abc12", Path() + ".Ab3xY9x",
                                           folder.File("other.dat.Ab3xY9"), saving};
    test::WriteFile(stale, "half a tab");
    for (const auto& k : kept) test::WriteFile(k, "not ours to remove");
    // flock ties the lock to this opening of the file, so the save, opening it separately, meets a
    // conflict even within the same process.
    const int lock = open(saving.c_str(), O_RDONLY);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    game.SaveHighScores();
    close(lock);
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const auto& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
}

std::atomic<bool> gFailPermissionCopy{false};

TEST_F(HighScoreFile, AFailedPermissionCopyFailsTheSaveAndKeepsTheTable) {
    test::WriteFile(Path(), Rows(10));
    std::filesystem::permissions(Path(), std::filesystem::perms(0664));
    game.LoadHighScores();
    game.g.HighScores(1).Name = "CHANGED";
    // Set only around the save, so that preparing the file keeps its real permission calls.
    gFailPermissionCopy = true;
    try {
        game.SaveHighScores();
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
    // Goes straight to the kernel, since calling fchmod by name would come back here without end.
    // syscall sets errno on failure just as the library function does.
    return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

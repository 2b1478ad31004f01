// Files replaced whole: replacements of one file at the same moment (saves
// of two games, two maps saved at once) never fail and never mix, and the
// names the program takes for its own temporary files are no one else's.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/GeMap.h"
#include "system/FileReplacement.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

TEST(FileReplacement, OnlyItsOwnPatternIsATemporaryName) {
    const struct {
        const char* entry;
        bool temporary;
    } cases[] = {
        {".t.dat.kelvo-Ab3xY9.tmp", true},
        {".t.dat.kelvo-000000.tmp", true},
        {"t.dat.backup", false},
        {"t.dat.Ab3xY9", false},
        {".t.dat.kelvo-Ab3xY.tmp", false},
        {".t.dat.kelvo-Ab3xY9", false},
        {".t.dat.kelvo-Ab3x-9.tmp", false},
        {".u.dat.kelvo-Ab3xY9.tmp", false},
        {".t.dat.kelvo-Ab3xY9.tmpx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsTemporaryName(c.entry, "t.dat"), c.temporary) << c.entry;
}

// Each writer puts its own contents, of its own length, into the file many
// times over; at the end every replacement has succeeded, the file holds one
// writer's contents whole, and no temporary file is left.
TEST(FileReplacement, ReplacementsAtTheSameMomentNeverFailOrMix) {
    test::TestFolder folder(false);
    const std::string path = folder.File("t.dat");
    constexpr int kWriters = 6, kRounds = 150;
    auto contents = [](int writer) { return std::string(100 + 37 * writer, static_cast<char>('a' + writer)); };
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string mine = contents(w);
            for (int round = 0; round < kRounds; ++round) {
                FileReplacement file(path);
                std::string now;
                const bool ok = file.ReadCurrent(now, 1 << 20) && file.Write(mine.data(), mine.size()) && file.Commit();
                if (!ok) ++failed;
                // What it read under the lock is one writer's contents whole.
                if (!now.empty() && now != contents(now[0] - 'a')) ++failed;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed.load(), 0);
    const std::string last = test::ReadFile(path);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last, contents(last[0] - 'a'));
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) entries += e.exists();
    EXPECT_EQ(entries, 1) << "a temporary file was left";
}

TEST(FileReplacement, MapsSavedAtTheSameMomentAllSucceed) {
    test::TestFolder folder(false);
    const std::string path = folder.File("lvl.map");
    std::atomic<int> failed{0};
    std::vector<std::thread> savers;
    for (int s = 0; s < 4; ++s) {
        savers.emplace_back([&, s] {
            GeMap map;
            map.CreateMap(3 + s, 2);
            for (int round = 0; round < 200; ++round) failed += !map.SaveMap(path);
        });
    }
    for (auto& t : savers) t.join();
    EXPECT_EQ(failed.load(), 0);
    GeMap back;
    EXPECT_TRUE(back.LoadMap(path));
}

}  // namespace
}  // namespace kelvo

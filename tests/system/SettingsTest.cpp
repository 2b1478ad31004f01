// The settings file: what is written reads back the same; a damaged file is
// named and set aside, never fatal, and the next one is set aside beside it
// without taking its place; the command line decides for its run only, and
// what the player changes while playing is what reaches the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "system/Settings.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

using test::ReadFile;
using test::WriteFile;

bool Exists(const std::string& path) {
    struct stat s {};
    return ::lstat(path.c_str(), &s) == 0;
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    test::TestFolder home(false);
    // Made with the folders it needs, as at the first change a player makes.
    const std::string path = home.File("config/kelvo/kelvo.conf");
    const Settings all[] = {{}, {false, Scaling::Integer, 0, true}, {true, Scaling::Smooth, 55, false}};
    for (const Settings& s : all) {
        std::string why, notice;
        ASSERT_TRUE(SaveSettings(path, s, why)) << why;
        EXPECT_EQ(LoadSettings(path, notice), s);
        EXPECT_EQ(notice, "");
    }
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("\nscaling = smooth\n"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("# ", 0), 0u) << "the file does not begin with what it is";
    // No file at all: the defaults, without a word.
    std::string notice;
    EXPECT_EQ(LoadSettings(home.File("none.conf"), notice), Settings{});
    EXPECT_EQ(notice, "");
}

TEST(Settings, ATextReadsAsTheSettingsItGivesOrAsTheLineThatIsWrong) {
    struct Case {
        const char* text;
        bool good;
        Settings want;
        const char* says;
    } cases[] = {
        {"", true, {}, ""},
        {"# only a comment\n\n", true, {}, ""},
        {"volume = 30\n", true, {true, Scaling::Sharp, 30, false}, ""},
        {"  fullscreen=no \r\nmute = yes\r\n", true, {false, Scaling::Sharp, 100, true}, ""},
        {"scaling = integer\nscaling = smooth", true, {true, Scaling::Smooth, 100, false}, ""},
        {"volume = 0\n", true, {true, Scaling::Sharp, 0, false}, ""},
        {"volume = 101\n", false, {}, "line 1: volume"},
        {"volume = -5\n", false, {}, "line 1: volume"},
        {"volume = 50%\n", false, {}, "line 1: volume"},
        {"# fine\nfullscreen = maybe\n", false, {}, "line 2: fullscreen is yes or no"},
        {"scaling = blurry\n", false, {}, "line 1: scaling"},
        {"\n\n\nsize = 3\n", false, {}, "line 4: no setting is called \"size\""},
        {"volume 40\n", false, {}, "line 1: not key = value"},
        {"\x7f"
         "ELF\x01\x01",
         false,
         {},
         "line 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s{false, Scaling::Integer, 7, true};
        std::string why;
        EXPECT_EQ(ParseSettings(c.text, s, why), c.good) << why;
        if (c.good) {
            EXPECT_EQ(s, c.want);
        } else {
            EXPECT_EQ(why.rfind(c.says, 0), 0u) << why;
        }
    }
}

TEST(Settings, ADamagedFileIsNamedAndSetAsideWithoutLosingAnEarlierOne) {
    test::TestFolder folder(false);
    const std::string path = folder.File("kelvo.conf");
    WriteFile(path, "volume = loud\n");
    std::string notice;
    EXPECT_EQ(LoadSettings(path, notice), Settings{});
    EXPECT_NE(notice.find(path + " is damaged (line 1: volume"), std::string::npos) << notice;
    EXPECT_NE(notice.find(path + ".damaged"), std::string::npos) << notice;
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(ReadFile(path + ".damaged"), "volume = loud\n");

    // The next damaged file goes beside the first.
    WriteFile(path, std::string(kMaxSettingsBytes + 1, '#'));
    EXPECT_EQ(LoadSettings(path, notice), Settings{});
    EXPECT_NE(notice.find(path + ".damaged.2"), std::string::npos) << notice;
    EXPECT_EQ(ReadFile(path + ".damaged"), "volume = loud\n");
    EXPECT_EQ(ReadFile(path + ".damaged.2").size(), static_cast<size_t>(kMaxSettingsBytes + 1));

    // A folder where the file should be is named and left alone.
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(LoadSettings(path, notice), Settings{});
    EXPECT_NE(notice.find("cannot read the settings file " + path), std::string::npos) << notice;
    EXPECT_TRUE(Exists(path));
    std::string why;
    EXPECT_FALSE(SaveSettings(path, Settings{}, why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
}

TEST(Settings, TheCommandLineDecidesForItsRunAndThePlayersChangesReachTheFile) {
    test::TestFolder folder(false);
    const std::string path = folder.File("kelvo.conf");
    const Settings inFile{true, Scaling::Smooth, 80, false};
    std::string why, notice;
    ASSERT_TRUE(SaveSettings(path, inFile, why));
    // kelvo --windowed --integer-scale
    Settings run = inFile;
    run.fullscreen = false;
    run.scaling = Scaling::Integer;
    KeptSettings kept(path, LoadSettings(path, notice), run);
    EXPECT_EQ(kept.Run(), run);

    // A sound key: the new volume is written, the run's options are not.
    Settings now = run;
    now.volume = 70;
    ASSERT_TRUE(kept.Changed(now, why)) << why;
    EXPECT_EQ(LoadSettings(path, notice), (Settings{true, Scaling::Smooth, 70, false}));
    // Alt+Enter to full screen and back: the last choice is kept.
    now.fullscreen = true;
    ASSERT_TRUE(kept.Changed(now, why));
    now.fullscreen = false;
    ASSERT_TRUE(kept.Changed(now, why));
    EXPECT_EQ(LoadSettings(path, notice), (Settings{false, Scaling::Smooth, 70, false}));
    EXPECT_EQ(kept.Run(), now);

    // Without a place for the file the run goes on with its settings.
    KeptSettings nowhere("", inFile, run);
    now.mute = true;
    EXPECT_TRUE(nowhere.Changed(now, why));
    EXPECT_EQ(nowhere.Run(), now);
}

TEST(Settings, TheFileIsInTheConfigurationFolder) {
    const auto env = [](const char* home, const char* xdg) {
        return [=](const char* name) -> const char* {
            if (std::string(name) == "HOME") return home;
            if (std::string(name) == "XDG_CONFIG_HOME") return xdg;
            return nullptr;
        };
    };
    EXPECT_EQ(SettingsPath(env("/home/p", nullptr)), "/home/p/.config/kelvo/kelvo.conf");
    EXPECT_EQ(SettingsPath(env("/home/p", "/cfg")), "/cfg/kelvo/kelvo.conf");
    EXPECT_EQ(SettingsPath(env("/home/p", "relative")), "/home/p/.config/kelvo/kelvo.conf");
}

}  // namespace
}  // namespace kelvo

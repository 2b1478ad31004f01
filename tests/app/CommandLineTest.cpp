#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace kelvo {
namespace {

TEST(CommandLineTest, Parses) {
    using M = CommandLine::Mode;
    struct Case {
        std::vector<std::string> args;
        M mode;
        std::string file;
        bool windowed, integer, fails;
        bool sound = true;
    } cases[] = {
        {{}, M::Game, "", false, false, false},
        {{"--help"}, M::Help, "", false, false, false},
        {{"-h"}, M::Help, "", false, false, false},
        {{"--version"}, M::Version, "", false, false, false},
        {{"--windowed", "--integer-scale"}, M::Game, "", true, true, false},
        {{"--record", "a.demo"}, M::Record, "a.demo", false, false, false},
        {{"--windowed", "--play", "b.demo"}, M::Replay, "b.demo", true, false, false},
        {{"--timedemo", "c.demo"}, M::Timedemo, "c.demo", false, false, false},
        {{"--verify", "run.demo"}, M::Verify, "run.demo", false, false, false},
        {{"--verify"}, M::Game, "", false, false, true},  // no file
        {{"--verify", "a", "--timedemo", "b"}, M::Verify, "", false, false, true},
        {{"--no-sound"}, M::Game, "", false, false, false, false},
        {{"--record", "d.demo", "--no-sound", "--windowed"}, M::Record, "d.demo", true, false, false, false},
        {{"--record"}, M::Game, "", false, false, true},    // no file
        {{"--play", ""}, M::Game, "", false, false, true},  // empty file
        {{"--record", "a", "--play", "b"}, M::Record, "", false, false, true},
        {{"--record", "a", "--record", "b"}, M::Record, "", false, false, true},
        {{"--fullscreen"}, M::Game, "", false, false, true},  // unknown
        {{"--nosound"}, M::Game, "", false, false, true},     // unknown
        {{"game.demo"}, M::Game, "", false, false, true},     // not an option
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(!cl.error.empty(), c.fails) << cl.error;
        if (c.fails) continue;
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.demoFile, c.file);
        EXPECT_EQ(cl.windowed, c.windowed);
        EXPECT_EQ(cl.integerScale, c.integer);
        EXPECT_EQ(cl.sound, c.sound);
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndKey) {
    const std::string help = HelpText();
    for (const char* word :
         {"--windowed", "--integer-scale", "--no-sound", "--record", "--play", "--timedemo", "--verify", "--help",
          "--version", "Escape", "Space", "Return", "Alt+Enter", "Backspace", "replays/"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_NE(help.find("60 frames a second"), std::string::npos) << "the frame rate";
    EXPECT_EQ(VersionText().rfind("kelvo ", 0), 0u);
}

}  // namespace
}  // namespace kelvo

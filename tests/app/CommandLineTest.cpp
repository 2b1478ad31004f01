/*
 * Checks how arguments become a CommandLine, how its choices are laid over the settings from the
 * file, and what the help and version texts contain. The parsing cases sit in one table that a
 * single loop runs through, so a new option needs a row there and its word in the help test. No
 * settings file is read: the one the second test starts from is built in place.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace kelvo {
namespace {

TEST(CommandLineTest, Parses) {
    using M = CommandLine::Mode;
    using S = Scaling;
    using Screen = std::optional<bool>;
    using Scale = std::optional<Scaling>;
    // An empty optional means the command line did not name the setting, which is not the same as
    // false. sound comes last with a default, so only the rows with --no-sound spell it out.
    struct Case {
        std::vector<std::string> args;
        M mode;
        std::string file;
        Screen fullscreen;
        Scale scaling;
        bool fails;
        bool sound = true;
    } cases[] = {
        {{}, M::Game, "", {}, {}, false},
        {{"--help"}, M::Help, "", {}, {}, false},
        {{"-h"}, M::Help, "", {}, {}, false},
        {{"--version"}, M::Version, "", {}, {}, false},
        {{"--windowed", "--integer-scale"}, M::Game, "", false, S::Integer, false},
        {{"--fullscreen", "--smooth"}, M::Game, "", true, S::Smooth, false},
        {{"--sharp", "--windowed", "--windowed"}, M::Game, "", false, S::Sharp, false},
        {{"--record", "a.demo"}, M::Record, "a.demo", {}, {}, false},
        {{"--windowed", "--play", "b.demo"}, M::Replay, "b.demo", false, {}, false},
        {{"--timedemo", "c.demo"}, M::Timedemo, "c.demo", {}, {}, false},
        {{"--verify", "run.demo"}, M::Verify, "run.demo", {}, {}, false},
        {{"--verify"}, M::Game, "", {}, {}, true},  // no file
        {{"--verify", "a", "--timedemo", "b"}, M::Verify, "", {}, {}, true},
        {{"--no-sound"}, M::Game, "", {}, {}, false, false},
        {{"--record", "d.demo", "--no-sound", "--windowed"}, M::Record, "d.demo", false, {}, false, false},
        {{"--record"}, M::Game, "", {}, {}, true},    // no file
        {{"--play", ""}, M::Game, "", {}, {}, true},  // empty file
        {{"--record", "a", "--play", "b"}, M::Record, "", {}, {}, true},
        {{"--record", "a", "--record", "b"}, M::Record, "", {}, {}, true},
        {{"--windowed", "--fullscreen"}, M::Game, "", {}, {}, true},  // both ways at once
        {{"--smooth", "--integer-scale"}, M::Game, "", {}, {}, true},
        {{"--full-screen"}, M::Game, "", {}, {}, true},  // unknown
        {{"--nosound"}, M::Game, "", {}, {}, true},      // unknown
        {{"game.demo"}, M::Game, "", {}, {}, true},      // not an option
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(!cl.error.empty(), c.fails) << cl.error;
        // A refused command line is checked for its error alone; the mode and file in such a row
        // are not compared.
        if (c.fails) continue;
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.demoFile, c.file);
        EXPECT_EQ(cl.fullscreen, c.fullscreen);
        EXPECT_EQ(cl.scaling, c.scaling);
        EXPECT_EQ(cl.sound, c.sound);
    }
}

// The command line decides for its run what it names, and only that.
TEST(CommandLineTest, ItsChoicesGoOverTheSettingsFile) {
    // Every field differs from the default in Settings, so one that fell back to its default
    // instead of keeping the file's value would show up below.
    const Settings file{false, Scaling::Smooth, 40, true};
    EXPECT_EQ(RunSettings(ParseCommandLine({}), file), file);
    EXPECT_EQ(RunSettings(ParseCommandLine({"--fullscreen"}), file), (Settings{true, Scaling::Smooth, 40, true}));
    // Only the scaling moves, from Smooth to Sharp; --no-sound leaves the volume at 40, and mute
    // is already true in the file.
    EXPECT_EQ(RunSettings(ParseCommandLine({"--sharp", "--no-sound"}), file),
              (Settings{false, Scaling::Sharp, 40, true}));
}

TEST(CommandLineTest, HelpNamesEveryOptionAndKey) {
    const std::string help = HelpText();
    for (const char* word :
         {"--windowed", "--fullscreen", "--sharp",   "--integer-scale", "--smooth",   "--no-sound", "--record",
          "--play",     "--timedemo",   "--verify",  "--help",          "--version",  "Escape",     "Space",
          "Return",     "Alt+Enter",    "Backspace", "quieter",         "kelvo.conf", "replays/"}) {
        // A plain search in which case counts: "Backspace" in the text does not satisfy "Space".
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_NE(help.find("60 frames a second"), std::string::npos) << "the frame rate";
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(VersionText().rfind("kelvo ", 0), 0u);
}

}  // namespace
}  // namespace kelvo

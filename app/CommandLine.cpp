/*
 * Turns the argument strings into a CommandLine, lays its choices over the stored settings and
 * builds the texts for usage, help and version. The parser neither prints nor exits: a refusal
 * travels back in the error field, and the caller has to look at that first, since the other
 * fields may then be half filled. Display choices stay empty optionals until an option sets them,
 * which is how RunSettings tells a choice from silence.
 */
#include "app/CommandLine.h"

namespace kelvo {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Game doubles as "no mode chosen yet", so the first mode option passes, and so does the same
    // one repeated. With --help --version the mode is Help when Version arrives, and the error
    // names --version. The mode is overwritten even then, so it means nothing once error is set.
    auto setMode = [&](CommandLine::Mode m, const std::string& option) {
        if (cl.mode != CommandLine::Mode::Game && cl.mode != m) {
            cl.error = "option " + option + " cannot be combined with the others given";
        }
        cl.mode = m;
    };
    // Two options that ask for different things of one setting are refused.
    auto choose = [&](auto& setting, auto value, const char* which) {
        // The first test asks whether a value is present, not whether it is true: --windowed
        // stores false, and a following --fullscreen finds false != true and is refused. Giving
        // --sharp twice is accepted, as the values agree.
        if (setting && *setting != value) cl.error = std::string("only one of ") + which + " can be given";
        setting = value;
    };
    // Stops after the first argument that leaves an error, so a later one cannot replace its
    // message.
    for (size_t k = 0; k < args.size() && cl.error.empty(); ++k) {
        const std::string& a = args[k];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so --help followed by an unknown option is still an
            // error.
            setMode(CommandLine::Mode::Help, a);
        } else if (a == "--version") {
            setMode(CommandLine::Mode::Version, a);
        } else if (a == "--windowed" || a == "--fullscreen") {
            choose(cl.fullscreen, a == "--fullscreen", "--windowed and --fullscreen");
        } else if (a == "--sharp" || a == "--integer-scale" || a == "--smooth") {
            choose(cl.scaling,
                   a == "--sharp"           ? Scaling::Sharp
                   : a == "--integer-scale" ? Scaling::Integer
                                            : Scaling::Smooth,
                   "--sharp, --integer-scale and --smooth");
        } else if (a == "--no-sound") {
            cl.sound = false;
        } else if (a == "--record" || a == "--play" || a == "--timedemo" || a == "--verify") {
            // The bound is tested before args[k + 1] is read. An empty name is refused too, which
            // lets an empty demoFile mean that none was given yet. The next argument is taken
            // whatever it looks like: --record --play records into a file named --play.
            if (k + 1 >= args.size() || args[k + 1].empty()) {
                cl.error = "option " + a + " needs a file";
                break;
            }
            setMode(a == "--record"     ? CommandLine::Mode::Record
                    : a == "--play"     ? CommandLine::Mode::Replay
                    : a == "--timedemo" ? CommandLine::Mode::Timedemo
                                        : CommandLine::Mode::Verify,
                    a);
            // Catches what setMode lets through, the same mode twice, as in --play a --play b. For
            // --play a --record b both checks fail, and this message replaces the one from
            // setMode.
            if (!cl.demoFile.empty()) cl.error = "only one demo file can be given";
            // Steps over the file name, so the loop does not read it as an option.
            cl.demoFile = args[++k];
        } else {
            // Bare words and empty arguments end here as well, since a file name is accepted only
            // right after its option.
            cl.error = "unknown option " + a;
        }
    }
    return cl;
}

// fromFile is a copy, so the caller's settings keep the file's values. Both tests are for
// presence: --windowed holds false and still overrides a file that asks for full screen.
Settings RunSettings(const CommandLine& cl, Settings fromFile) {
    if (cl.fullscreen) fromFile.fullscreen = *cl.fullscreen;
    if (cl.scaling) fromFile.scaling = *cl.scaling;
    return fromFile;
}

std::string UsageText() {
    return "usage: kelvo [--windowed | --fullscreen] [--sharp | --integer-scale | --smooth]\n"
           "             [--no-sound]\n"
           "             [--record FILE | --play FILE | --timedemo FILE | --verify FILE]\n"
           "       kelvo --help | --version\n";
}

std::string HelpText() {
    // Begins with the usage lines, so an option's syntax is written once, in UsageText, and its
    // explanation here.
    return UsageText() +
           "\n"
           "A vertical shoot-'em-up in ten levels. The game starts with a question: Yes begins\n"
           "at the start screen, No goes straight into play. It runs at 60 frames a second\n"
           "on every display, whatever its refresh rate.\n"
           "\n"
           "Options:\n"
           "  --windowed        start in a 640 x 480 window that can be resized\n"
           "  --fullscreen      start in full screen (as without a settings file)\n"
           "  --sharp           scale the picture by whole multiples with sharp pixels,\n"
           "                    then smoothly to fit (as without a settings file)\n"
           "  --integer-scale   scale the picture by whole multiples only\n"
           "  --smooth          scale the picture smoothly to fit, softer\n"
           "  --no-sound        play silently, on a machine without a sound device\n"
           "  --record FILE     play as usual and record the game into FILE\n"
           "  --play FILE       show a recorded game again\n"
           "  --timedemo FILE   replay a recorded game headless, as fast as possible, and\n"
           "                    print the frames, the time and a hash of the final state\n"
           "  --verify FILE     replay a run (or any recorded game) headless, as fast as\n"
           "                    possible, and print the score, level and state it reaches;\n"
           "                    status 0 only when it plays to its recorded end\n"
           "  --help            show this text\n"
           "  --version         show the version\n"
           "\n"
           "The window or full screen, the scaling, the volume and mute are kept in\n"
           "$XDG_CONFIG_HOME/kelvo/kelvo.conf (~/.config/kelvo/kelvo.conf); the options\n"
           "above count for their run only.\n"
           "\n"
           "Keys:\n"
           "  Arrows            move the ship; in the menu, choose a line and change the delay\n"
           "  Space             fire\n"
           "  Return            pause and open the menu; choose a menu line; confirm a name\n"
           "  1 to 5            on the options page, the step of the game delay\n"
           "  Letters, Space, Backspace   type a name for the high-score table\n"
           "  Escape            end the program, from every screen\n"
           "  Alt+Enter         switch between full screen and a window\n"
           "  - and =           sound quieter and louder (also - and + on the keypad)\n"
           "  0                 sound off and on again\n"
           "  Mouse             on the start screen, right click to play, left click the button\n"
           "                    for the high scores\n"
           "  Game controller   d-pad or left stick as the arrows, south button as Space,\n"
           "                    Start as Return; on the start screen south or Start plays\n"
           "                    and north opens the high scores, east or north goes back;\n"
           "                    at the name entry up and down pick a letter, right or south\n"
           "                    takes it, west takes one back, Start finishes\n"
           "\n"
           "Runs:\n"
           "  Every game is recorded as it is played. A score that enters the high-score\n"
           "  table keeps its run in replays/ beside hscores.dat (in the build or unpacked\n"
           "  folder, or ~/.local/share/kelvo/ when installed), one file a row, named\n"
           "  run-<score>-<hash of the name>-<n>.demo; a row that falls out loses its run.\n"
           "  On the high-score screen a click on a row, or its rank's digit 1 to 9 (the\n"
           "  tenth by a click only), shows the row's run once it has been checked: Space\n"
           "  pauses, Left and Right set the speed (1x, 2x, 4x, fastest; sound at 1x only),\n"
           "  Return or Escape goes back. Share a run by sending its file: --play FILE\n"
           "  shows it, --verify FILE checks the score it reaches.\n";
}

std::string VersionText() { return std::string("kelvo ") + KELVO_VERSION + "\n"; }

}  // namespace kelvo

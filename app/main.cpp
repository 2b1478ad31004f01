// Reads the command line, picks the SDL back end, runs the game and turns
// its end into an exit status.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoRunner.h"
#include "app/FailureReport.h"
#include "app/RunCheck.h"
#include "app/RunKeeping.h"
#include "app/RunViewer.h"
#include "base/ExitStatus.h"
#include "base/Failure.h"
#include "game/frmKelvo.h"
#include "platform/sdl/SdlPlatform.h"
#include "system/ExecutableFolder.h"
#include "system/GameFiles.h"
#include "system/Process.h"
#include "system/Settings.h"

namespace {

// Says why the game failed, where the player can see it.
void ShowFailure(const std::string& message, bool shown = false) {
    kelvo::ReportFailure(message, kelvo::ChannelsOfThisProcess(), *kelvo::sdl::MakeMessageBox(), stderr, shown);
}

// Says why the game ended, when it failed, and gives the exit status of its end.
int ReportEnd(const kelvo::GameEnd& end) {
    ShowFailure(end.message, end.shown);
    return end.status;
}

// The settings file and the run's settings, the command line's over the
// file's. A file that cannot be found or read is named, and the game plays
// on with the defaults.
kelvo::KeptSettings LoadKeptSettings(const kelvo::CommandLine& cl) {
    std::string path, notice;
    kelvo::Settings inFile;
    try {
        path = kelvo::SettingsPath([](const char* name) -> const char* { return std::getenv(name); });
        inFile = kelvo::LoadSettings(path, notice);
    } catch (const kelvo::GameFailure& e) {
        notice = std::string(e.what()) + "; the settings are not kept";
    }
    if (!notice.empty()) std::fprintf(stderr, "kelvo: %s\n", notice.c_str());
    return kelvo::KeptSettings(path, inFile, kelvo::RunSettings(cl, inFile));
}

void Say(const std::string& line) { std::fprintf(stderr, "kelvo: %s\n", line.c_str()); }

// The game records itself so that its scores keep their runs; a row's run is
// shown on the same screen while the game waits.
int RunGame(kelvo::Platform& platform) {
    kelvo::RecordedGame recorded(platform, Say);
    kelvo::frmKelvo& game = recorded.Game();
    recorded.OnWatch([&](const kelvo::HighScoreTable& table, int32_t rank) { kelvo::WatchRow(platform, table, rank); });
    return ReportEnd(kelvo::RunToEnd(game));
}

// What was written to standard output must have reached it: a full disk or
// a closed pipe behind it is a failure, not an end as asked.
int Written(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "kelvo: cannot write standard output: %s\n", std::strerror(errno));
    return status == kelvo::kExitEnded ? kelvo::kExitFailed : status;
}

}  // namespace

int main(int argc, char** argv) {
    kelvo::process::OpenStandardDescriptors();
    kelvo::process::HandleTermination();
    const kelvo::process::EndByRequestedSignal endBySignal;
    using kelvo::CommandLine;
    const CommandLine cl = kelvo::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "kelvo: %s\n%s", cl.error.c_str(), kelvo::UsageText().c_str());
        return kelvo::kExitUnusable;
    }
    if (cl.mode == CommandLine::Mode::Help) {
        std::fputs(kelvo::HelpText().c_str(), stdout);
        return Written(kelvo::kExitEnded);
    }
    if (cl.mode == CommandLine::Mode::Version) {
        std::fputs(kelvo::VersionText().c_str(), stdout);
        return Written(kelvo::kExitEnded);
    }
    // Installed, the player's score table is made at the first start.
    kelvo::GameFiles files;
    try {
        files = kelvo::LocateGameFiles(kelvo::ExecutableFolder());
        kelvo::PrepareHighScores(files);
    } catch (const kelvo::GameFailure& e) {
        ShowFailure(e.what());
        return kelvo::kExitFailed;
    }
    std::string out, err;
    auto report = [&](int status) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return Written(status);
    };
    if (cl.mode == CommandLine::Mode::Timedemo || cl.mode == CommandLine::Mode::Verify) {
        // Headless: neither a window nor a sound device is needed.
        try {
            if (cl.mode == CommandLine::Mode::Verify) {
                return report(kelvo::VerifyRun(cl.demoFile, files.dataFolder, out, err));
            }
            return report(kelvo::Timedemo(cl.demoFile, files.dataFolder, out, err));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kelvo: %s\n", e.what());
            return kelvo::kExitFailed;
        }
    }
    // A demo that cannot be played is refused before a window opens.
    kelvo::demo::Demo demo;
    if (cl.mode == CommandLine::Mode::Replay) {
        try {
            demo = kelvo::demo::Load(cl.demoFile);
        } catch (const kelvo::demo::DemoError& e) {
            std::fprintf(stderr, "kelvo: %s\n", e.what());
            return e.ExitStatus();
        }
    }
    kelvo::KeptSettings settings = LoadKeptSettings(cl);
    bool told = false;
    // What the player changes while playing is written at once; a file that
    // cannot be written is named once, and the game plays on.
    auto keep = [&](const kelvo::Settings& now) {
        std::string why;
        if (!settings.Changed(now, why) && !told) {
            std::fprintf(stderr, "kelvo: %s\n", why.c_str());
            told = true;
        }
    };
    try {
        kelvo::sdl::SdlPlatform sdl(kelvo::sdl::SdlOptions{settings.Run(), cl.sound, keep}, files);
        if (cl.mode == CommandLine::Mode::Record) {
            return report(kelvo::RecordDemo(
                sdl.Get(), cl.demoFile, out, err,
                [&](const kelvo::HighScoreTable& table, int32_t rank) { kelvo::WatchRow(sdl.Get(), table, rank); }));
        }
        if (cl.mode == CommandLine::Mode::Replay) {
            return report(kelvo::PlayDemo(sdl.Get(), &sdl.Get().keyboard, demo, out, err));
        }
        return RunGame(sdl.Get());
    } catch (const kelvo::EndProgram& end) {
        return ReportEnd({end.Status(), end.Message(), end.Shown()});
    } catch (const std::exception& e) {
        ShowFailure(e.what());
        return kelvo::kExitFailed;
    }
}

/*
 * Records a game into a demo, or plays a demo back on a real or a headless platform, and checks
 * that it ends as recorded. Both playbacks build a PlayedBack, which chains table, platform,
 * playback and game, then run the game to its end and compare status and state hash with the
 * recording. A DemoError from any stage is caught in the mode's own function and becomes a line in
 * err and the exit status.
 */
#include "app/DemoRunner.h"

#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "app/RunKeeping.h"
#include "base/ExitStatus.h"
#include "game/GameStateHash.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/demo/DemoRecorder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/GameFiles.h"

namespace kelvo {

// A Run that returns without throwing gives no GameEnd, and the default one stands in: status 0,
// no message. A DemoError is not caught here and reaches the caller.
GameEnd RunToEnd(frmKelvo& game) {
    return StepToEnd([&game] { game.Run(); }).value_or(GameEnd{});
}

namespace {

// The lines the modes print, formatted as printf does.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
    char b[512];
    va_list args;
    va_start(args, format);
    // Never writes past b: text beyond 511 characters is cut.
    std::vsnprintf(b, sizeof b, format, args);
    va_end(args);
    return b;
}

// One line of standard error, in the program's own voice.
void AppendErrorLine(std::string& err, const std::string& what) { err += "kelvo: " + what + "\n"; }

// Compares the ending with the recorded one; when they differ, the game's own
// last word (a bitmap missing here, say) tells why.
void CheckEnding(demo::Playback& playback, const GameEnd& end, uint64_t state) {
    try {
        playback.Finish(end.status, state);
    } catch (const demo::DemoError& e) {
        // The game said nothing about its end, so the playback's error goes on unchanged.
        if (end.message.empty()) throw;
        // Keeps the kind, so callers that sort errors by it see no difference. The second "kelvo:
        // " is written out because AppendErrorLine puts the prefix only before the first line.
        throw demo::DemoError(e.kind(), std::string(e.what()) + "\nkelvo: the game ended: " + end.message);
    }
}

}  // namespace

// name_ is a label made from the demo's path, not a file to open; On puts it where the table's
// file name would stand.
PlaybackTable::PlaybackTable(const demo::Demo& d)
    : table_{d.header.hasHighScores, d.header.highScores}, name_(d.path + " (its " + kHighScoreFileName + ")") {}

Platform PlaybackTable::On(const Platform& base) {
    Platform p = base;
    p.highScoresFile = name_;
    // The returned Platform points into this object, so the PlaybackTable must outlive it.
    p.highScoresInMemory = &table_;
    return p;
}

// Each member is built from ones before it, in the order the struct declares them, so moving a
// field there changes what is ready here.
PlayedBack::PlayedBack(const Platform& base, const demo::Demo& d, demo::PlaybackOptions options)
    : table(d),
      withTable(table.On(base)),
      playback(withTable, d, std::move(options)),
      game(playback.Get()),
      runs(playback) {
    // Set only now because the hash needs the game, and the game needs the playback's platform
    // first.
    playback.SetStateHash([this] { return GameStateHash(game); });
    game.scoreRuns = &runs;
}

void PlayedBack::BeginLoop() {
    // The question goes through the game's own platform, and its answer must be in before the loop
    // is set up. An end thrown here is left to the caller, which RunCheck catches with StepToEnd.
    game.Answered(game.platform.messageBox.AskYesNoCancel(frmKelvo::kQuestionTitle, frmKelvo::kQuestionText));
    game.BeginLoop();
}

int RecordDemo(Platform& base, const std::string& file, std::string& out, std::string& err,
               std::function<void(const HighScoreTable&, int32_t)> watch, int64_t maxBytes) {
    // Outside the try, so that the catch below can still read how the game ended.
    GameEnd end;
    try {
        // The header is made before the game exists, so it holds the table as it was before play.
        demo::Recorder recorder(base, file, RecordingHeader(base), maxBytes);
        frmKelvo game(recorder.Get());
        recorder.SetStateHash([&game] { return GameStateHash(game); });
        recorder.OnStop([&err, &file](const std::string& why) {
            AppendErrorLine(err, file + ": " + why + "; the recording stops here, and the game goes on");
        });
        // Its scores keep their runs as a game played without asking does.
        RecordingRuns runs(
            &recorder, game, [&err](const std::string& line) { AppendErrorLine(err, line); }, std::move(watch));
        game.scoreRuns = &runs;
        end = RunToEnd(game);
        const uint64_t state = GameStateHash(game);
        // Comes before the game's message is printed: if Finish throws, the catch prints that
        // message instead, so it appears once either way.
        recorder.Finish(end.status, end.message, state);
        if (!end.message.empty()) AppendErrorLine(err, end.message);
        out += Formatted("recorded=%s frames=%" PRId64 " state=%s\n", file.c_str(), recorder.Frames(),
                         HashText(state).c_str());
        return end.status;
    } catch (const demo::DemoError& e) {
        // A game that ended on a failure of its own says so too; one that
        // ended because the demo could not be written has said that already.
        if (!end.message.empty() && end.message != e.what()) AppendErrorLine(err, end.message);
        AppendErrorLine(err, e.what());
        return e.ExitStatus();
    }
}

int PlayDemo(Platform& base, Keyboard* viewer, const demo::Demo& d, std::string& out, std::string& err) {
    try {
        demo::PlaybackOptions options;
        options.viewerKeyboard = viewer;
        PlayedBack run(base, d, std::move(options));
        demo::Playback& playback = run.playback;
        frmKelvo& game = run.game;
        const GameEnd end = RunToEnd(game);
        // Must come before CheckEnding: a playback the viewer broke off has not reached the
        // recorded ending, and it prints no line.
        if (playback.StoppedByViewer()) return kExitEnded;
        CheckEnding(playback, end, GameStateHash(game));
        out += Formatted("played=%s passes=%" PRId64 " state=%s\n", d.path.c_str(), playback.Passes(),
                         HashText(GameStateHash(game)).c_str());
        return kExitEnded;
    } catch (const demo::DemoError& e) {
        AppendErrorLine(err, e.what());
        return e.ExitStatus();
    }
}

int Timedemo(const std::string& file, const std::string& assets, std::string& out, std::string& err,
             TimedemoResult* result, std::function<void(int64_t)> onPass) {
    TimedemoResult local;
    // Lets the rest fill r without testing for null. If loading fails, r keeps its defaults and
    // played stays false.
    TimedemoResult& r = result ? *result : local;
    try {
        const demo::Demo d = demo::Load(file);
        headless::HeadlessPlatform hp(assets);
        // The sounds are not heard, so neither a device nor the files are needed.
        hp.audio.requireFiles = false;
        demo::PlaybackOptions options;
        options.honourSleep = false;
        options.sound = false;
        options.onPass = std::move(onPass);
        PlayedBack run(hp.Get(), d, std::move(options));
        demo::Playback& playback = run.playback;
        frmKelvo& game = run.game;
        // Started after loading and building, so the time covers the game's run alone.
        const auto t0 = std::chrono::steady_clock::now();
        std::string ranOut;
        GameEnd end;
        try {
            end = RunToEnd(game);
        } catch (const demo::DemoError& e) {
            // A demo that runs out before the game ends still gets its timing line; another kind
            // of error skips it.
            if (e.kind() != demo::DemoError::Kind::RanOut) throw;
            ranOut = e.what();
        }
        const auto t1 = std::chrono::steady_clock::now();
        r.frames = hp.display.frames;
        r.seconds = std::chrono::duration<double>(t1 - t0).count();
        r.state = GameStateHash(game);
        r.played = true;
        // With 600 frames in 2.5 seconds this prints fps=240.0; a time of zero prints 0.0 instead
        // of dividing by it.
        out += Formatted("frames=%" PRId64 " seconds=%.3f fps=%.1f state=%s\n", r.frames, r.seconds,
                         r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0.0, HashText(r.state).c_str());
        if (!ranOut.empty()) {
            AppendErrorLine(err, ranOut);
            // Leaves before CheckEnding, because RunToEnd threw and end was never filled.
            return kExitUnusable;
        }
        // A wrong ending is reported after the timing line, so both outputs can appear, with the
        // error's status.
        CheckEnding(playback, end, r.state);
        return kExitEnded;
    } catch (const demo::DemoError& e) {
        AppendErrorLine(err, e.what());
        return e.ExitStatus();
    }
}

}  // namespace kelvo

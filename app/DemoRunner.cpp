#include "app/DemoRunner.h"

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/RunKeeping.h"
#include "base/ExitStatus.h"
#include "game/GameStateHash.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "platform/demo/DemoRecorder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace kelvo {

namespace fs = std::filesystem;

GameEnd RunToEnd(frmKelvo& game) {
    try {
        game.Run();
        return {};
    } catch (const EndProgram& end) {
        return {end.Status(), end.Message(), end.Shown()};
    } catch (const GameFailure& failure) {
        // A failure before the loop, such as a question that cannot be shown.
        return {kExitFailed, failure.what()};
    }
}

namespace {

bool IsAsset(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".bmp" || ext == ".wav";
}

// The lines the modes print, formatted as printf does.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
    char b[512];
    va_list args;
    va_start(args, format);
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
        if (end.message.empty()) throw;
        throw demo::DemoError(e.kind(), std::string(e.what()) + "\nkelvo: the game ended: " + end.message);
    }
}

}  // namespace

PlaybackFolder::PlaybackFolder(const std::string& assets, const demo::Header& header) {
    std::string tmpl = (fs::temp_directory_path() / "kelvo-demo-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        throw demo::DemoError(demo::DemoError::Kind::Unwritable, "cannot make a folder to play in");
    }
    path_ = tmpl;
    assets_ = assets;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assets, ec)) {
        if (!IsAsset(entry.path())) continue;
        // Whatever it is, the game's own reading of it says what is wrong;
        // only a plain file is copied where it cannot be linked.
        const fs::path to = fs::path(path_) / entry.path().filename();
        std::error_code linkError;
        fs::create_symlink(fs::absolute(entry.path()), to, linkError);
        if (linkError && entry.is_regular_file(ec)) fs::copy_file(entry.path(), to, ec);
    }
    if (header.hasHighScores) {
        std::ofstream out(BesideExecutable(path_).highScoresFile, std::ios::binary);
        out << header.highScores;
    }
}

std::string PlaybackFolder::Outside(std::string message) const {
    // Only the bitmaps and waves come from the assets; the high-score file
    // here is the demo's own.
    const std::string inside = path_ + "/";
    const std::string outside = assets_ + "/";
    for (size_t at = message.find(inside); at != std::string::npos; at = message.find(inside, at + 1)) {
        const size_t name = at + inside.size();
        const size_t end = message.find_first_of(" :,;\n", name);
        if (!IsAsset(message.substr(name, end == std::string::npos ? end : end - name))) continue;
        message.replace(at, inside.size(), outside);
    }
    return message;
}

PlaybackFolder::~PlaybackFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

int RecordDemo(Platform& base, const std::string& file, std::string& out, std::string& err,
               std::function<void(const HighScoreTable&, int32_t)> watch) {
    try {
        demo::Recorder recorder(base, file, RecordingHeader(base));
        frmKelvo game(recorder.Get());
        recorder.SetStateHash([&game] { return GameStateHash(game); });
        // Its scores keep their runs as a game played without asking does.
        RecordingRuns runs(
            &recorder, game, [&err](const std::string& line) { AppendErrorLine(err, line); }, std::move(watch));
        game.scoreRuns = &runs;
        const GameEnd end = RunToEnd(game);
        const uint64_t state = GameStateHash(game);
        recorder.Finish(end.status, end.message, state);
        if (!end.message.empty()) AppendErrorLine(err, end.message);
        out += Formatted("recorded=%s frames=%" PRId64 " state=%s\n", file.c_str(), recorder.Frames(),
                         HashText(state).c_str());
        return end.status;
    } catch (const demo::DemoError& e) {
        AppendErrorLine(err, e.what());
        return e.ExitStatus();
    }
}

int PlayDemo(Platform& base, Keyboard* viewer, const demo::Demo& d, std::string& out, std::string& err) {
    try {
        PlaybackFolder folder(base.programFolder, d.header);
        Platform inFolder{base.display,    base.keyboard, base.mouse,
                          base.audio,      base.clock,    base.random,
                          base.messageBox, folder.Path(), BesideExecutable(folder.Path()).highScoresFile};
        demo::PlaybackOptions options;
        options.viewerKeyboard = viewer;
        demo::Playback playback(inFolder, d, options);
        frmKelvo game(playback.Get());
        playback.SetStateHash([&game] { return GameStateHash(game); });
        PlaybackRuns runs(playback);
        game.scoreRuns = &runs;
        GameEnd end = RunToEnd(game);
        end.message = folder.Outside(end.message);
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
    TimedemoResult& r = result ? *result : local;
    try {
        const demo::Demo d = demo::Load(file);
        PlaybackFolder folder(assets, d.header);
        headless::HeadlessPlatform hp(folder.Path());
        // The sounds are not heard, so neither a device nor the files are needed.
        hp.audio.requireFiles = false;
        demo::PlaybackOptions options;
        options.honourSleep = false;
        options.sound = false;
        options.onPass = std::move(onPass);
        demo::Playback playback(hp.Get(), d, options);
        frmKelvo game(playback.Get());
        playback.SetStateHash([&game] { return GameStateHash(game); });
        PlaybackRuns runs(playback);
        game.scoreRuns = &runs;
        const auto t0 = std::chrono::steady_clock::now();
        std::string ranOut;
        GameEnd end;
        try {
            end = RunToEnd(game);
            end.message = folder.Outside(end.message);
        } catch (const demo::DemoError& e) {
            if (e.kind() != demo::DemoError::Kind::RanOut) throw;
            ranOut = e.what();
        }
        const auto t1 = std::chrono::steady_clock::now();
        r.frames = hp.display.frames;
        r.seconds = std::chrono::duration<double>(t1 - t0).count();
        r.state = GameStateHash(game);
        r.played = true;
        out += Formatted("frames=%" PRId64 " seconds=%.3f fps=%.1f state=%s\n", r.frames, r.seconds,
                         r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0.0, HashText(r.state).c_str());
        if (!ranOut.empty()) {
            AppendErrorLine(err, ranOut);
            return kExitUnusable;
        }
        CheckEnding(playback, end, r.state);
        return kExitEnded;
    } catch (const demo::DemoError& e) {
        AppendErrorLine(err, e.what());
        return e.ExitStatus();
    }
}

}  // namespace kelvo

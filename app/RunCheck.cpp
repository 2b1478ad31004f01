/*
 * Plays a demo headless in slices and collects what it reached, either for a caller that steps it
 * along or for VerifyRun, which drives it to the end and prints one line. Each step goes through
 * Play, which sorts its outcome: the game goes on, it ended, or the playback failed. The last two
 * fill the result and set done, after which Step plays nothing more.
 */
#include "app/RunCheck.h"

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "app/DemoRunner.h"
#include "game/GameStateHash.h"
#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"

namespace kelvo {

struct RunCheck::Impl {
    // Options() is called while run is still being built and before result and wasStarted exist,
    // so it may store this but must not read those members itself.
    Impl(const demo::Demo& d, const std::string& assets) : demo(d), hp(assets), run(hp.Get(), d, Options()) {
        // The sounds are not heard, so neither a device nor the files are needed.
        hp.audio.requireFiles = false;
    }

    demo::PlaybackOptions Options() {
        demo::PlaybackOptions o;
        o.honourSleep = false;
        o.sound = false;
        o.onPass = [this](int64_t pass) {
            // Notes the pass on which blnGameStarted turns from false to true. With false, true,
            // true, false, true on passes 0 to 4 it stores 1, then 4, so the last game's start
            // remains.
            if (run.game.blnGameStarted && !wasStarted) result.gameStart = pass;
            wasStarted = run.game.blnGameStarted;
        };
        return o;
    }

    void Ended(GameEnd end) {
        done = true;
        // Has to precede Finish, which compares the state hash taken here.
        Reached();
        try {
            run.playback.Finish(end.status, result.state);
            // Reached only if Finish did not throw, so good means that status and state both
            // passed.
            result.good = true;
            result.status = kExitEnded;
            result.endsAtSave = run.runs.EndedAtSave();
        } catch (const demo::DemoError& e) {
            Failed(e, end.message);
        }
    }

    void Failed(const demo::DemoError& e, const std::string& gameSaid = {}) {
        done = true;
        // Records how far the run got even when it failed midway.
        Reached();
        result.good = false;
        result.status = e.ExitStatus();
        result.why = e.what();
        if (!gameSaid.empty()) result.why += "; the game ended: " + gameSaid;
    }

    void Reached() {
        const frmKelvo& game = run.game;
        result.passes = run.playback.Passes();
        result.score = game.g.lngScore;
        result.level = game.g.lngCurrentLevel;
        result.name = game.g.strPlayerName;
        result.state = GameStateHash(game);
    }

    // One step of the game's own Run: the question and the set-up first,
    // then a turn of the loop.
    template <typename Turn>
    void Play(Turn turn) {
        std::optional<GameEnd> end;
        try {
            // An empty end means the game goes on, and the result stays open.
            end = StepToEnd(turn);
        } catch (const demo::DemoError& e) {
            Failed(e);
            return;
        }
        if (end) Ended(std::move(*end));
    }

    const demo::Demo& demo;
    // Declared before run, which is built on its platform and is destroyed first.
    headless::HeadlessPlatform hp;
    // With the recorded table, in memory: a check keeps nothing on disk.
    PlayedBack run;
    RunResult result;
    bool started = false, done = false, wasStarted = false;
};

RunCheck::RunCheck(const demo::Demo& demo, const std::string& assets) : impl_(std::make_unique<Impl>(demo, assets)) {}

RunCheck::~RunCheck() = default;

bool RunCheck::Step(int64_t n) {
    Impl& m = *impl_;
    // The first call also asks the question and sets up the loop, outside the count of n, so even
    // Step(0) does that much. If the game ends there, the loop below is skipped.
    if (!m.started && !m.done) {
        m.started = true;
        m.Play([&] { m.run.BeginLoop(); });
    }
    for (int64_t k = 0; k < n && !m.done; ++k) m.Play([&] { m.run.game.LoopPass(); });
    return m.done;
}

bool RunCheck::Done() const { return impl_->done; }

const RunResult& RunCheck::Result() const { return impl_->result; }

double RunCheck::Progress() const {
    const int64_t total = impl_->demo.passes;
    // A finished check reports 1 even when it was cut short. Without a positive total there is
    // nothing to divide by, so it stays 0 until done. Otherwise 300 of 1200 passes give 0.25.
    if (impl_->done || total <= 0) return impl_->done ? 1.0 : 0.0;
    const double p = static_cast<double>(impl_->run.playback.Passes()) / static_cast<double>(total);
    return p < 1 ? p : 1;
}

std::string Printable(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c < 0x20 || c > 0x7e || c == '"') c = '?';
    }
    return out;
}

int VerifyRun(const std::string& file, const std::string& assets, std::string& out, std::string& err,
              RunResult* result) {
    try {
        const demo::Demo d = demo::Load(file);
        RunCheck check(d, assets);
        while (!check.Step(1 << 16)) {}
        const RunResult& r = check.Result();
        // Copied before good is tested, so the caller gets the details of a failed run too.
        if (result) *result = r;
        if (!r.good) {
            err += "kelvo: " + r.why + "\n";
            return r.status;
        }
        char line[256];
        // Only numbers and the hash go through the fixed buffer; the file and name, of unknown
        // length, are joined as strings.
        std::snprintf(line, sizeof line, " score=%" PRId32 " level=%" PRId32 " passes=%" PRId64 " state=%s", r.score,
                      r.level, r.passes, HashText(r.state).c_str());
        out += "verified=" + file + line;
        if (r.endsAtSave) out += " name=\"" + Printable(r.name) + "\"";
        out += "\n";
        return kExitEnded;
    } catch (const demo::DemoError& e) {
        err += std::string("kelvo: ") + e.what() + "\n";
        return e.ExitStatus();
    }
}

}  // namespace kelvo

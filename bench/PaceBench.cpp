// Ten seconds of play on the real SDL back end (after a second to settle),
// straight into play with the fire key held, at the default game delay. Times
// every game frame as the game sees it, the moment its flip returns, and
// prints
// pace_fps=<game frames a second> pace_p50_ms=<median interval> pace_p99_ms=<99th percentile> pace_max_ms=<longest>.
// Run it where there is a display (bench/pace.sh starts Xvfb for it); the
// presents as the X server sees them are timed by kelvo_damagewatch.
//
// Usage: kelvo_pacebench [ASSETS [SECONDS]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ExitStatus.h"
#include "base/Failure.h"
#include "bench/Stats.h"
#include "game/frmKelvo.h"
#include "platform/Input.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

constexpr double kSettle = 1.0;

// No question box: the answer is No, straight into play.
class AnswerNo : public kelvo::MessageBox {
public:
    kelvo::Answer AskYesNoCancel(const std::string&, const std::string&) override { return kelvo::Answer::No; }
    void ShowOk(const std::string&, const std::string&) override {}
};

// The real keyboard with the fire key held down.
class FireHeld : public kelvo::Keyboard {
public:
    explicit FireHeld(kelvo::Keyboard& keyboard) : keyboard_(keyboard) {}
    bool Acquire() override { return keyboard_.Acquire(); }
    void ReadState(kelvo::KeySnapshot& keys) override {
        keyboard_.ReadState(keys);
        keys[kelvo::dik::SPACE] = kelvo::kKeyDown;
    }
    void Unacquire() override { keyboard_.Unacquire(); }

private:
    kelvo::Keyboard& keyboard_;
};

// The game, stamping each play frame as its flip returns (the game delay
// follows the flip at once) and ending itself after the measured seconds.
class TimedGame : public kelvo::frmKelvo {
public:
    TimedGame(kelvo::Platform& p, double seconds) : frmKelvo(p), seconds_(seconds) { frames.reserve(8192); }

    void CheckDelay() override {
        const double now = kelvo::bench::Seconds();
        if (start_ == 0) start_ = now;
        if (now >= start_ + kSettle) frames.push_back(now);
        frmKelvo::CheckDelay();
    }
    void RunPass() override {
        frmKelvo::RunPass();
        if (start_ != 0 && kelvo::bench::Seconds() >= start_ + kSettle + seconds_) blnRunning = false;
    }

    std::vector<double> frames;

private:
    double seconds_;
    double start_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : KELVO_SOURCE_DIR "/assets";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    // A game that ends in a name entry rewrites the table: play on a copy.
    char folder[] = "/tmp/kelvo-pacebench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string scores = std::string(folder) + "/hscores.dat";
    std::error_code ec;
    std::filesystem::copy_file(assets + "/hscores.dat", scores, ec);
    std::vector<double> frames;
    bool failed = false;
    try {
        kelvo::sdl::SdlPlatform sdl;
        kelvo::Platform& real = sdl.Get();
        AnswerNo answer;
        FireHeld keyboard(real.keyboard);
        kelvo::Platform platform{real.display, keyboard, real.mouse, real.audio, real.clock,
                                 real.random,  answer,   assets,     scores};
        TimedGame game(platform, seconds);
        try {
            game.Run();
        } catch (const kelvo::EndProgram& end) {
            if (end.Status() != kelvo::kExitEnded) {
                std::fprintf(stderr, "kelvo_pacebench: %s\n", end.Message().c_str());
                failed = true;
            }
        }
        frames = game.frames;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvo_pacebench: %s\n", e.what());
        failed = true;
    }
    std::filesystem::remove_all(folder, ec);
    if (failed) return 1;
    std::vector<double> intervals;
    for (size_t k = 1; k < frames.size(); ++k) intervals.push_back((frames[k] - frames[k - 1]) * 1000.0);
    if (intervals.empty()) {
        std::fprintf(stderr, "kelvo_pacebench: no play frames were timed\n");
        return 1;
    }
    const double span = frames.back() - frames.front();
    std::printf("pace_fps=%.1f pace_p50_ms=%.1f pace_p99_ms=%.1f pace_max_ms=%.1f\n",
                static_cast<double>(intervals.size()) / span, kelvo::bench::Percentile(intervals, 0.5),
                kelvo::bench::Percentile(intervals, 0.99), *std::max_element(intervals.begin(), intervals.end()));
    return 0;
}

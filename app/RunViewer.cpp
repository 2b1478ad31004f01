#include "app/RunViewer.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "app/DemoRunner.h"
#include "app/RunCheck.h"
#include "base/Color.h"
#include "base/ScreenSize.h"
#include "game/GameStateHash.h"
#include "game/RunShelf.h"
#include "game/frmKelvo.h"
#include "platform/demo/DemoPlayback.h"
#include "system/GameFiles.h"

namespace kelvo {

namespace {

using Steady = std::chrono::steady_clock;

// How long a frame may play or check before its picture goes up: most of a
// 60 Hz frame, so the viewer's keys still answer at once.
constexpr auto kFrameBudget = std::chrono::milliseconds(12);
constexpr int32_t kSpeeds[] = {1, 2, 4, 0};
constexpr size_t kFastest = std::size(kSpeeds) - 1;
constexpr int32_t kLabelHeight = 18;

constexpr int32_t kLeaveKeys[] = {dik::ESCAPE, dik::RETURN, dik::NUMPADENTER, dik::BACK};

// A DemoError's text without the file's name in front, for a screen too
// narrow for a path.
std::string Reason(const std::string& what, const std::string& file) {
    const std::string front = file + ": ";
    return what.rfind(front, 0) == 0 ? what.substr(front.size()) : what;
}

std::string RowText(const tHighScore& row) { return std::to_string(row.Score) + "  " + row.Name; }

// The waiting game's platform, lent to the run's game: the same screen and
// sound, but the run's game neither opens nor closes them, nor shows a box;
// the viewer decides what is heard and when a picture goes up.
class Guest {
public:
    // The run's game reads the bitmaps and waves of base's folder, which the
    // device has loaded already.
    explicit Guest(Platform& base)
        : base_(base),
          display_(*this),
          audio_(*this),
          clock_(*this),
          box_(),
          platform_(Platform{display_, base.keyboard, base.mouse, audio_, clock_, base.random, box_, base.programFolder,
                             base.highScoresFile}) {}

    Platform& Get() { return platform_; }
    bool audible = false;  // the run's sounds are heard
    bool sleeps = false;   // the run's game delay paces the frames

private:
    class GDisplay : public Display {
    public:
        explicit GDisplay(Guest& g) : g_(g) {}
        bool Open(int32_t, int32_t, int32_t) override { return g_.base_.display.IsOpen(); }
        bool IsOpen() const override { return g_.base_.display.IsOpen(); }
        Surface& BackBuffer() override { return g_.base_.display.BackBuffer(); }
        void Flip() override {}
        void Close() override {}
        bool PumpEvents() override { return true; }

    private:
        Guest& g_;
    };
    class GAudio : public AudioDevice {
    public:
        explicit GAudio(Guest& g) : g_(g) {}
        bool Open() override { return true; }
        void Load(const std::string& path) override { g_.base_.audio.Load(path); }
        void Play(const std::string& path, bool looping) override {
            if (g_.audible) g_.base_.audio.Play(path, looping);
        }
        void Close() override {}

    private:
        Guest& g_;
    };
    class GClock : public kelvo::Clock {
    public:
        explicit GClock(Guest& g) : g_(g) {}
        float Timer() override { return g_.base_.clock.Timer(); }
        int32_t TickCount() override { return g_.base_.clock.TickCount(); }
        void Sleep(int32_t ms) override {
            if (g_.sleeps) g_.base_.clock.Sleep(ms);
        }

    private:
        Guest& g_;
    };
    class GBox : public MessageBox {
    public:
        Answer AskYesNoCancel(const std::string&, const std::string&) override { return Answer::Cancel; }
        void ShowOk(const std::string&, const std::string&) override {}
    };

    Platform& base_;
    GDisplay display_;
    GAudio audio_;
    GClock clock_;
    GBox box_;
    Platform platform_;
};

// What the drawing state of the back buffer was, put back after the label,
// so the run's game draws on as it left it.
class KeptPen {
public:
    explicit KeptPen(Surface& s)
        : s_(s),
          fore_(s.ForeColor()),
          fill_(s.FillColor()),
          style_(s.FillStyle()),
          font_(s.Font()),
          transparent_(s.FontTransparency()) {}
    ~KeptPen() {
        s_.SetForeColor(fore_);
        s_.SetFillColor(fill_);
        s_.SetFillStyle(style_);
        s_.SetFont(font_);
        s_.SetFontTransparency(transparent_);
    }

private:
    Surface& s_;
    uint32_t fore_, fill_;
    int32_t style_;
    FontDesc font_;
    bool transparent_;
};

}  // namespace

struct RunViewer::Loaded {
    demo::Demo demo;
    std::unique_ptr<RunCheck> check;
    RunResult result;
};

// The run shown: its game on the guest platform, with the recorded table in
// memory, so that the player's is never touched.
struct RunViewer::Show {
    Show(Platform& base, const demo::Demo& d) : guest(base), run(guest.Get(), d, Options()) {}
    static demo::PlaybackOptions Options() {
        demo::PlaybackOptions o;
        o.honourSleep = true;
        o.sound = true;
        return o;
    }
    // A step of the game's own Run; false once the game has ended.
    template <typename Turn>
    bool Play(Turn turn) {
        try {
            end = StepToEnd(turn);
        } catch (const demo::DemoError& e) {
            failure = e.what();
            return false;
        }
        return !end;
    }

    Guest guest;
    PlayedBack run;
    bool started = false;
    std::optional<GameEnd> end;
    std::string failure;
};

RunViewer::RunViewer(Platform& base, const std::string& file, std::optional<RunRow> row)
    : base_(base), file_(file), row_(std::move(row)) {
    title_ = row_ ? "REPLAY  #" + std::to_string(row_->rank) + "  " + RowText(row_->row) : "REPLAY";
    try {
        loaded_ = std::make_unique<Loaded>();
        loaded_->demo = demo::Load(file);
        loaded_->check = std::make_unique<RunCheck>(loaded_->demo, base.programFolder);
        message_ = "Checking the run...";
    } catch (const demo::DemoError& e) {
        phase_ = Phase::Refused;
        message_ = "This run cannot be played: " + Reason(e.what(), file);
    }
}

RunViewer::~RunViewer() = default;

int32_t RunViewer::Speed() const { return kSpeeds[speed_]; }

int64_t RunViewer::Passes() const { return show_ ? show_->run.playback.Passes() : 0; }

void RunViewer::Keys() {
    last_ = keys_;
    try {
        base_.keyboard.ReadState(keys_);
    } catch (const GameFailure&) {
        keys_.fill(0);
    }
    // A key already down as the viewer opens does nothing until let go.
    if (firstKeys_) last_ = keys_;
    firstKeys_ = false;
    // What the mouse does meanwhile is not the waiting game's; a mouse that
    // cannot be read is left alone from then on.
    if (!drainMouse_) return;
    try {
        base_.mouse.ReadState();
        base_.mouse.AsyncButton(MouseButton::Left);
        base_.mouse.AsyncButton(MouseButton::Right);
    } catch (const GameFailure&) {
        drainMouse_ = false;
    }
}

bool RunViewer::Frame() {
    if (!base_.display.PumpEvents()) throw EndProgram(kExitEnded);
    Keys();
    const auto down = [this](int32_t key) { return keys_[static_cast<size_t>(key)] != 0; };
    const auto pressed = [&](int32_t key) { return down(key) && !last_[static_cast<size_t>(key)]; };
    bool leaveDown = false, leavePressed = false;
    for (int32_t key : kLeaveKeys) {
        leaveDown |= down(key);
        leavePressed |= pressed(key);
    }
    if (leaving_) {
        // Back only once the key is let go, so that it does nothing more there.
        if (!leaveDown) return false;
    } else if (leavePressed) {
        leaving_ = true;
    }
    Surface& back = base_.display.BackBuffer();
    if (!leaving_) {
        if (pressed(dik::SPACE)) paused_ = !paused_;
        if (pressed(dik::RIGHT) && speed_ < kFastest) ++speed_;
        if (pressed(dik::LEFT) && speed_ > 0) --speed_;
        if (phase_ == Phase::Checking) Check();
        if (phase_ == Phase::Showing) Play();
    }
    {
        KeptPen pen(back);
        switch (phase_) {
            case Phase::Checking: DrawMessage(true); break;
            case Phase::Showing: DrawLabel(); break;
            case Phase::Ended: DrawMessage(false); break;
            case Phase::Refused: DrawMessage(true); break;
        }
    }
    base_.display.Flip();
    return true;
}

void RunViewer::Check() {
    RunCheck& check = *loaded_->check;
    const auto until = Steady::now() + kFrameBudget;
    while (!check.Step(256) && Steady::now() < until) {}
    if (!check.Done()) {
        message_ = "Checking the run... " + std::to_string(static_cast<int>(check.Progress() * 100)) + "%";
        return;
    }
    Decide();
}

void RunViewer::Decide() {
    const RunResult& r = loaded_->result = loaded_->check->Result();
    loaded_->check.reset();
    const std::string& recordedBy = loaded_->demo.header.programVersion;
    if (!r.good) {
        phase_ = Phase::Refused;
        message_ = recordedBy != KELVO_VERSION
                       ? "This run was recorded by Kelvo " + Printable(recordedBy) +
                             " and does not play the same in this version: " + Reason(r.why, file_)
                       : "This run does not play as it was recorded: it has been changed. " + Reason(r.why, file_);
        return;
    }
    if (row_ && (!r.endsAtSave || r.score != row_->row.Score || r.name != row_->row.Name)) {
        phase_ = Phase::Refused;
        message_ = "This run does not reach the score of its row: it ends at " + std::to_string(r.score) + "  " +
                   Printable(r.name) + ", the row holds " + RowText(row_->row) + ".";
        return;
    }
    if (!row_) title_ = "REPLAY  " + std::to_string(r.score) + "  " + Printable(r.name);
    try {
        show_ = std::make_unique<Show>(base_, loaded_->demo);
        phase_ = Phase::Showing;
        message_.clear();
    } catch (const demo::DemoError& e) {
        phase_ = Phase::Refused;
        message_ = "This run cannot be shown: " + Reason(e.what(), file_);
    }
}

void RunViewer::Play() {
    Show& s = *show_;
    const int64_t gameStart = loaded_->result.gameStart;
    const auto until = Steady::now() + kFrameBudget;
    const auto windingOn = [&] { return s.run.playback.Passes() < gameStart; };
    bool going = true;
    if (!s.started) {
        s.started = true;
        going = s.Play([&] { s.run.BeginLoop(); });
    }
    if (going && !paused_) {
        const int32_t speed = Speed();
        int32_t played = 0;
        for (;;) {
            const bool fast = windingOn() || speed == 0;
            s.guest.audible = !fast && speed == 1;
            s.guest.sleeps = !fast;
            if (!(going = s.Play([&] { s.run.game.LoopPass(); }))) break;
            ++played;
            if (fast ? Steady::now() >= until : played >= speed) break;
        }
        s.guest.audible = false;
    }
    message_ = windingOn() ? "winding on to the game..." : paused_ ? "paused" : "";
    if (going) return;
    // The run is over: where and how the check said it would end, or not.
    phase_ = Phase::Ended;
    const RunResult& r = loaded_->result;
    std::string failure = s.failure;
    if (failure.empty() && s.end) {
        try {
            s.run.playback.Finish(s.end->status, GameStateHash(s.run.game));
        } catch (const demo::DemoError& e) {
            failure = e.what();
        }
    }
    // A run ends in the pass that saves its score, which cleared the picture
    // first: the name entry as it stands then is the last picture. Drawn
    // after the ending is compared, since it reads the clock once more.
    if (s.run.game.blnInputHighScore) {
        try {
            s.run.game.DrawInputHighScore();
        } catch (const std::exception&) {}
    }
    message_ = !failure.empty() ? "The run went out of step here: " + Reason(failure, file_)
                                : "End of the run: " + std::to_string(r.score) + "  " + Printable(r.name) + ", level " +
                                      std::to_string(r.level) + " - as it was recorded.";
}

void RunViewer::DrawLabel() {
    Surface& back = base_.display.BackBuffer();
    back.BltColorFill(Rect{0, 0, kScreenWidth, kLabelHeight}, 0);
    back.SetFontTransparency(true);
    back.SetFont(FontDesc{"Verdana", 10, true, false});
    back.SetForeColor(Rgb(255, 200, 60));
    back.DrawText(6, 2, title_, 360);
    // The other phases say theirs in the box. Written into a buffer kept
    // from frame to frame, so that a frame of the run allocates nothing.
    std::string& right = label_;
    right.clear();
    if (phase_ == Phase::Showing && !message_.empty()) right.append(message_).append("   ");
    const int32_t speed = Speed();
    if (speed == 0) {
        right += "fastest";
    } else {
        right += static_cast<char>('0' + speed);
        right += 'x';
    }
    right += "   Space pause  <- -> speed  Return leave";
    back.SetFont(FontDesc{"Verdana", 8, false, false});
    back.SetForeColor(Rgb(200, 200, 200));
    const int32_t w = back.TextWidth(right, back.Font());
    back.DrawText(kScreenWidth - 6 - w, 4, right);
}

void RunViewer::DrawMessage(bool clear) {
    Surface& back = base_.display.BackBuffer();
    if (clear) back.BltColorFill(Rect{0, 0, kScreenWidth, kScreenHeight}, 0);
    DrawLabel();
    // The message in a box in the middle, broken into lines that fit.
    const FontDesc font{"Verdana", 12, true, false};
    std::vector<std::string> lines;
    std::string line, word;
    const auto flush = [&] {
        if (!word.empty()) {
            const std::string wider = line.empty() ? word : line + " " + word;
            if (!line.empty() && back.TextWidth(wider, font) > 540) {
                lines.push_back(line);
                line = word;
            } else {
                line = wider;
            }
            word.clear();
        }
    };
    for (char c : message_) {
        if (c == ' ') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > 8) lines.resize(8);
    const std::string hint = row_ ? "Return: back to the high scores" : "Return: back to the game";
    // At the end, below the name entry's score and name, which stay in view.
    const int32_t top = phase_ == Phase::Ended ? 350 : 200 - static_cast<int32_t>(lines.size()) * 10;
    const int32_t bottom = top + static_cast<int32_t>(lines.size()) * 20 + 34;
    back.BltColorFill(Rect{40, top - 12, kScreenWidth - 40, bottom}, PackRgb565(Rgb(20, 20, 60)));
    back.SetFillStyle(1);
    back.SetForeColor(Rgb(255, 200, 60));
    back.DrawBox(40, top - 12, kScreenWidth - 40, bottom);
    back.SetFontTransparency(true);
    back.SetFont(font);
    back.SetForeColor(Rgb(255, 255, 255));
    int32_t y = top;
    for (const std::string& l : lines) {
        back.DrawText(50, y, l, kScreenWidth - 50);
        y += 20;
    }
    back.SetFont(FontDesc{"Verdana", 10, false, false});
    back.SetForeColor(Rgb(200, 200, 200));
    back.DrawText(50, y + 6, hint);
}

void WatchRow(Platform& base, const HighScoreTable& table, int32_t rank) {
    const std::string file = KeptRunOf(base.highScoresFile, table, rank);
    if (file.empty()) return;
    RunViewer viewer(base, file, RunRow{rank, table(rank)});
    while (viewer.Frame()) {}
}

}  // namespace kelvo

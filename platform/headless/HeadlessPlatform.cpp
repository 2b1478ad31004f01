/*
 * Runs the game's Platform in memory: readings come from fields the caller sets, and what the game
 * does is counted or logged in others. PumpEvents drains the pending window events and passes
 * changes of focus and windowed mode on to the mouse, and a loss of focus to the keyboard's
 * controllers. After Pace, flips go through a FramePacer to Screen, which moves the clock on to
 * the refresh a picture goes up on. Keyboard and mouse must be acquired before they are read, and
 * the display opened before a flip; otherwise they throw GameFailure.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

#include "base/Failure.h"
#include "media/WaveFile.h"
#include "system/GameFiles.h"
#include "system/InputFile.h"

namespace kelvo::headless {

// The paced display: time is the clock's steady reading; a present costs its
// time, then with vsync waits for the refresh it goes up on, as a swap chain
// does with its swap interval (at least that many refreshes after the last
// picture; refreshes fall at k / refreshHz).
class HeadlessDisplay::Screen : public PacedScreen {
public:
    Screen(HeadlessDisplay& display, HeadlessClock& clock, double refreshHz, bool vsync, double presentCost)
        : display_(display), clock_(clock), refreshHz_(refreshHz), vsync_(vsync), presentCost_(presentCost) {}

    double Now() override { return clock_.steady; }
    void WaitUntil(double t) override { clock_.AdvanceTo(t); }

    void Take() override {
        // The choice is remembered with the picture, so changing keepLastFrame before Show cannot
        // swap in a copy that was not made for it.
        copied_ = display_.keepLastFrame;
        if (copied_) display_.Copy(display_.taken_);
        fresh_ = true;
    }

    // A present of the picture shown already (the pacer's probe of the
    // display) waits as any other but puts no new picture up.
    bool Show(int32_t refreshes) override {
        // Minimised, a present costs no time and leaves fresh_ set, so the picture taken is still
        // waiting to be shown.
        if (display_.minimised) return false;
        clock_.Advance(presentCost_);
        double at = clock_.steady;
        if (refreshes > 0 && vsync_ && refreshHz_ > 0 && display_.swapIntervalCap > 0) {
            const double refresh = 1.0 / refreshHz_;
            const double interval = std::min(refreshes, display_.swapIntervalCap) * refresh;
            const double earliest = swapped_ ? std::max(at, lastSwap_ + interval) : at;
            // Rounds up to a whole refresh. At 60 Hz a first present ready at 0.020 s is 1.2
            // refreshes in, so it goes up at refresh 2, 0.0333 s. The small allowance keeps a time
            // that is already on a refresh from being pushed to the next one by floating-point
            // error.
            at = std::ceil(earliest / refresh - 1e-6) * refresh;
            clock_.AdvanceTo(at);
        }
        // A probe counts as a swap too: the next interval is measured from it.
        swapped_ = true;
        lastSwap_ = at;
        if (!fresh_) return true;
        fresh_ = false;
        // Swapping keeps the old surface in taken_, where Copy can use it again if the size has
        // not changed.
        if (copied_) std::swap(display_.last_, display_.taken_);
        display_.shownAt.push_back(at);
        ++display_.shown;
        return true;
    }

private:
    HeadlessDisplay& display_;
    HeadlessClock& clock_;
    double refreshHz_;
    bool vsync_;
    double presentCost_;
    bool fresh_ = false;   // a picture taken and not shown yet
    bool copied_ = false;  // and its copy kept in taken_
    bool swapped_ = false;
    double lastSwap_ = 0;
};

HeadlessDisplay::HeadlessDisplay(HeadlessKeyboard& keyboard, HeadlessMouse& mouse, text::TextRenderer& text)
    : keyboard_(keyboard), mouse_(mouse), text_(text) {}
HeadlessDisplay::~HeadlessDisplay() = default;

// A refused open returns before anything is touched, so an earlier back buffer stays. A successful
// one drops the kept pictures of the previous opening.
bool HeadlessDisplay::Open(int32_t w, int32_t h, int32_t bpp) {
    if (failOpen || bpp != 16) return false;
    back_ = std::make_unique<Surface>(w, h, &text_);
    last_.reset();
    taken_.reset();
    openedBpp = bpp;
    return true;
}

// A negative reportedHz means the display reports its true rate. Any other value lets the pacing
// be chosen from a rate that differs from the one Screen really keeps.
void HeadlessDisplay::Pace(HeadlessClock& clock, double refreshHz, bool vsync, double presentCost, double reportedHz) {
    screen_ = std::make_unique<Screen>(*this, clock, refreshHz, vsync, presentCost);
    pacer_ = std::make_unique<FramePacer>(*screen_, ChoosePacing(reportedHz < 0 ? refreshHz : reportedHz, vsync));
}

Surface& HeadlessDisplay::BackBuffer() {
    if (!back_) throw GameFailure("the display is not open");
    return *back_;
}

// frames counts every flip that did not throw, shown only pictures that went up. With a pacer,
// shown is left to Screen::Show; without one, a minimised flip adds to frames alone.
void HeadlessDisplay::Flip() {
    if (!back_) throw GameFailure("flip without a display");
    if (failFlip) throw GameFailure("flip failed: the display surfaces were lost");
    ++frames;
    if (pacer_) {
        pacer_->Flip();
        return;
    }
    if (minimised) return;
    if (keepLastFrame) Copy(last_);
    ++shown;
}

void HeadlessDisplay::Copy(std::unique_ptr<Surface>& to) {
    if (!to || to->Width() != back_->Width() || to->Height() != back_->Height()) {
        to = std::make_unique<Surface>(back_->Width(), back_->Height());
    }
    to->BltFast(0, 0, *back_, Rect{0, 0, back_->Width(), back_->Height()});
}

void HeadlessDisplay::Close() {
    // A Take with keepLastFrame set reads back_, so the pacer's Drop runs while the buffer still
    // exists.
    if (pacer_) pacer_->Drop();
    back_.reset();
}

bool HeadlessDisplay::PumpEvents() {
    ++pumps;
    if (pacer_) pacer_->Idle();
    while (!pendingEvents.empty()) {
        const WindowEvent e = pendingEvents.front();
        pendingEvents.pop_front();
        switch (e) {
            case WindowEvent::FocusLost: SetFocus(false); break;
            case WindowEvent::FocusGained: SetFocus(true); break;
            case WindowEvent::Minimised: minimised = true; break;
            case WindowEvent::Restored: minimised = false; break;
            case WindowEvent::Windowed: SetWindowed(true); break;
            case WindowEvent::FullScreen: SetWindowed(false); break;
        }
    }
    // closeRequested is not cleared here, so each later pump also returns false while it stays
    // set.
    return !closeRequested;
}

void HeadlessDisplay::SetFocus(bool inFront) {
    focused = inFront;
    mouse_.FocusChanged(inFront);
    // Buttons let go of while away are never reported; nothing may stay held.
    if (!inFront) keyboard_.controllers.ReleaseAll();
}

void HeadlessDisplay::SetWindowed(bool on) {
    windowed = on;
    mouse_.WindowedChanged(on);
}

void HeadlessKeyboard::ReadState(KeySnapshot& out) {
    if (failRead || !acquired) throw GameFailure("keyboard read failed");
    ++reads;
    out = keys;
    // The controllers are applied to the caller's copy, so keys stays as it was set.
    controllers.Apply(out);
}

// Makes a change to hold_ and, if that takes or loses the mouse, drops waiting motion and presses.
// Motion gathered before focus was lost therefore never reaches the game after it returns.
template <typename Change>
void HeadlessMouse::Hold(Change change) {
    const bool before = Taken();
    change();
    if (Taken() == before) return;
    if (Taken()) ++acquisitions;
    pendingX = pendingY = 0;
    pressedSinceQuery[0] = pressedSinceQuery[1] = false;
}

// A mouse that is not acquired is not away, so AsyncButton still answers for it, although
// ReadState throws.
bool HeadlessMouse::Away() const { return acquired && !(hold_.Windowed() ? Over() : Taken()); }

bool HeadlessMouse::Acquire() {
    acquired = !failAcquire;
    // Counts attempts, failed ones included.
    ++acquisitions;
    if (acquired) {
        hold_.Acquire();
        pendingX = pendingY = 0;
    }
    return acquired;
}

void HeadlessMouse::Unacquire() {
    acquired = false;
    hold_.Unacquire();
}

void HeadlessMouse::FocusChanged(bool inFront) {
    Hold([&] { hold_.Focus(inFront); });
}

void HeadlessMouse::WindowedChanged(bool windowed) {
    Hold([&] { hold_.Windowed(windowed); });
    // The system pointer comes out where the game's is, as the SDL back end
    // puts it there.
    if (windowed) {
        // pointer_ and seen_ start equal with moved_ off, so the switch itself gives no motion at
        // the next read.
        pointer_ = seen_ = follower_.InWindow(Shown());
        moved_ = false;
    }
}

void HeadlessMouse::Move(int32_t dx, int32_t dy) {
    if (hold_.Windowed()) {
        PointTo(pointer_.x + dx, pointer_.y + dy);
        return;
    }
    if (!Taken()) return;  // the desktop's motion
    pendingX += dx;
    pendingY += dy;
}

// In a window 640 wide, going from x 630 to 700 is seen as 639, the edge it crossed. Going on to
// 710 is not seen, but pointer_ still follows, so relative moves add up outside the window.
void HeadlessMouse::PointTo(int32_t x, int32_t y) {
    const bool wasOver = Over();
    pointer_ = {x, y};
    // The window sees the pointer while it is over it, and where it crossed
    // the edge on its way out; then nothing until it comes back.
    if (!Over() && !wasOver) return;
    const Position seen{std::clamp(x, 0, windowW - 1), std::clamp(y, 0, windowH - 1)};
    if (seen == seen_) return;
    seen_ = seen;
    moved_ = true;
}

// Motion is handed out once: a second read without a move between gives 0, 0. Buttons read as up
// while the mouse is away.
MouseState HeadlessMouse::ReadState() {
    if (!acquired) throw GameFailure("mouse read failed: the mouse is not acquired");
    MouseState s;
    if (hold_.Windowed()) {
        if (moved_) {
            const Counts c = follower_.Under(seen_, Shown());
            s.dx = c.dx;
            s.dy = c.dy;
            moved_ = false;
        }
    } else if (Taken()) {
        s.dx = pendingX;
        s.dy = pendingY;
        pendingX = pendingY = 0;
        follower_.Gave(s.dx, s.dy);
    }
    if (!Away()) {
        s.buttons[0] = down[0] ? kKeyDown : 0;
        s.buttons[1] = down[1] ? kKeyDown : 0;
    }
    return s;
}

// A press and release between two queries still answers true once, then false. The query uses up
// the press even when the mouse is away.
bool HeadlessMouse::AsyncButton(MouseButton b) {
    const int i = b == MouseButton::Left ? 0 : 1;
    const bool answer = !Away() && (down[i] || pressedSinceQuery[i]);
    pressedSinceQuery[i] = false;
    return answer;
}

void HeadlessMouse::SetButton(MouseButton b, bool isDown) {
    const int i = b == MouseButton::Left ? 0 : 1;
    if (isDown && !down[i] && !Away()) pressedSinceQuery[i] = true;
    // Kept even while away, so a button still held on return reads as down without counting as a
    // new press.
    down[i] = isDown;
}

void HeadlessAudio::Load(const std::string& path) {
    if (!opened) throw GameFailure("no sound device for " + path);
    if (std::find(loaded.begin(), loaded.end(), path) != loaded.end()) return;
    if (requireFiles) {
        std::string wave;
        ReadCheckedWave(path, wave);
    }
    loaded.push_back(path);
}

void HeadlessAudio::Play(const std::string& path, bool /*looping*/) {
    // Loading first means that without an open device this throws before the sound is logged as
    // played.
    Load(path);
    played.push_back(path);
}

// Every request is logged, but time passes only through the pacer or, without one, when
// sleepAdvances is set.
void HeadlessClock::Sleep(int32_t ms) {
    sleeps.push_back(ms);
    if (display_.Paced()) {
        display_.PacedSleep(ms);
    } else if (sleepAdvances) {
        Advance(ms / 1000.0);
    }
}

void HeadlessClock::Advance(double s) {
    steady += s;
    seconds = static_cast<float>(seconds + s);
    // Ticks are whole milliseconds, rounded to nearest: an advance of 1/60 s adds 17.
    ticks = static_cast<int32_t>(ticks + std::llround(s * 1000.0));
}

float ScriptedRandom::Next() {
    ++draws;
    // Queued values go out first, in order, and leave the fallback generator's sequence untouched;
    // draws counts both kinds.
    if (!queued.empty()) {
        const float v = queued.front();
        queued.pop_front();
        return v;
    }
    return fallback_.Next();
}

Answer HeadlessMessageBox::AskYesNoCancel(const std::string& title, const std::string& text) {
    shown.push_back(title + "|" + text);
    return answer;
}

void HeadlessMessageBox::ShowOk(const std::string& title, const std::string& text) {
    shown.push_back(title + "|" + text);
}

// platform_ refers to this object's own parts, so it must not be used after the object is gone.
HeadlessPlatform::HeadlessPlatform(std::string folder)
    : platform_{display,    keyboard, mouse,
                audio,      clock,    random,
                messageBox, folder,   BesideExecutable(folder).highScoresFile} {}

}  // namespace kelvo::headless

// Sixty game frames a second on every display. Everything in the game moves a
// fixed step per frame, so its speed is its frame rate, and the game was made
// for a 60 Hz display whose flip waits for the refresh. Here a display at 60 Hz
// or a multiple of it paces the frames with its vsync (every n-th refresh);
// any other display, or one without vsync, gets them on a steady 60 Hz clock.
//
// Showing a frame (upload and present) is the platform's cost, not the
// game's: on the clock the pacer shows a frame after its tick, in time the
// game gives away anyway (its own sleep, the pump between passes), so the
// game's sleep and its work still have the whole frame to themselves.
//
// Free of any back end and of threads: a back end brings its clock and its
// screen through PacedScreen.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr double kGameFramesPerSecond = 60.0;

// How frames reach a display.
struct PacingPlan {
    // Above 0: the display's vsync paces the frames, each one shown for this
    // many refreshes (1 at 60 Hz, 2 at 120 Hz, 4 at 240 Hz). 0: the 60 Hz
    // clock paces them.
    int32_t refreshesPerFrame = 0;
    // Presents wait for a refresh, so a frame never tears.
    bool vsync = false;

    bool operator==(const PacingPlan&) const = default;
};

// The plan for a display refreshing refreshHz times a second (0 when the rate
// is not known) whose presents can wait for its refresh (vsync). Below 60 Hz a
// present that waits would hold the game back, so those presents do not wait.
PacingPlan ChoosePacing(double refreshHz, bool vsync);

// The 60 Hz clock: its ticks fall at origin + k / 60 s, the origin being the
// moment of the first frame. A frame goes on the first tick at or after the
// moment it is ready, and never on the tick of the frame before: a late frame
// waits for the next tick, and the frames after it keep the cadence instead
// of coming back to back to make up the time.
class FrameClock {
public:
    static constexpr double kPeriod = 1.0 / kGameFramesPerSecond;

    // The tick of a frame ready at readyAt (seconds on a steady clock).
    double TickFor(double readyAt);
    // For a back end woken at every refresh of its display (a browser's
    // animation frames): whether a new frame is due at this refresh. A tick
    // within `early` seconds from now counts as come (half a refresh, so that
    // the refresh nearest each tick takes it); it is taken, and ticks that
    // were missed are dropped, never run one after another.
    bool Due(double now, double early);

private:
    bool started_ = false;
    double origin_ = 0;
    int64_t last_ = 0;  // index of the tick taken last
};

// What the pacer drives: a back end's steady clock and its screen.
class PacedScreen {
public:
    virtual ~PacedScreen() = default;
    // Seconds on a steady clock.
    virtual double Now() = 0;
    // Sleeps until t; returns at once when t has passed.
    virtual void WaitUntil(double t) = 0;
    // Takes the picture in the back buffer (uploads or copies it), so that
    // the game may draw the next one.
    virtual void Take() = 0;
    // Puts the picture taken last on the screen; with vsync it waits for the
    // refresh as the display asks. False when nothing could be shown (a
    // minimised window), so that no refresh was waited for either.
    virtual bool Show() = 0;
};

class FramePacer {
public:
    // Vsync pacing is checked over this many frames: a display that shows
    // them faster than 60 a second (a driver that drops the swap interval or
    // does not wait at all) is not pacing them, and the clock takes over.
    static constexpr int32_t kCheckedFrames = 60;

    FramePacer(PacedScreen& screen, PacingPlan plan) : screen_(screen), plan_(plan) {}

    void SetPlan(PacingPlan plan) {
        plan_ = plan;
        checked_ = 0;
    }
    const PacingPlan& Plan() const { return plan_; }

    // The game's flip: takes the frame and returns on its tick. With vsync
    // pacing the frame is shown at once and the display holds it; on the
    // clock it is shown later, in Sleep or Idle.
    void Flip();
    // The game's own sleep of ms milliseconds, measured from the call; a
    // frame waiting to be shown is shown first, within that time.
    void Sleep(int32_t ms);
    // Time between two passes: a frame waiting to be shown is shown now.
    void Idle();
    // Forgets a frame waiting to be shown, as the screen goes away.
    void Drop() { waiting_ = false; }

private:
    void ShowWaiting();
    void CheckVsync(bool shown);

    PacedScreen& screen_;
    PacingPlan plan_;
    FrameClock clock_;
    bool waiting_ = false;
    int32_t checked_ = 0;  // frames shown by vsync since checkedFrom_
    double checkedFrom_ = 0;
};

}  // namespace kelvo

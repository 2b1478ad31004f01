// The game's speed, and the pacing that keeps it on every display.
//
// Everything in the game moves a fixed step per frame, so its speed is its
// frame rate. The rule: each game delay gives the frame rate it gives on the
// display the game was made for, a 60 Hz mode whose flip waits for the next
// refresh and costs nothing else, and that rate is what every display shows.
// There a pass that sleeps d ms after its flip misses the refreshes that fall
// within the sleep, so its next frame goes up on the first refresh after it:
// a frame stays on for d * 60 / 1000 + 1 refreshes (whole division).
//
//   game delay (ms)      refreshes a frame   frames a second
//   0 to 16              1                   60
//   17 to 33             2                   30
//   34 to 49             3                   20
//   50 to 66             4                   15
//   67 to 83             5                   12
//   84 to 99             6                   10
//   100                  7                   8.57
//   the other screens    1                   60 (they do not sleep)
//
// The game's sleep is therefore not time spent on top of the display's own
// wait: it is counted in those refreshes. Neither the display's rate, nor
// vsync, nor what an upload and a present cost (a software renderer or a
// compositor can take several milliseconds) may change the rate.
//
// How a display keeps it (FramePacer):
// - Locked: vsync at 60 Hz or a multiple of it (59.94 and 119.88 too). The
//   swap interval holds each frame for its refreshes times the multiple, and
//   the present's own wait is the pacing: the pass after it starts at the
//   refresh, reads the keys and draws at once, as any vsync program does.
// - On the clock: every other display (75 or 144 Hz, no vsync, a rate not
//   known, a driver that does not hold its swap interval). Passes start on a
//   60 Hz grid of the steady clock (TickGrid) and show their frame as soon
//   as it is drawn (with vsync on the next refresh), so that the keys are
//   read just before. With vsync a frame that missed its refresh is made up
//   by the next ones, each on its own refresh.
// Where vsync does not lock at once (the rate is not known, is no multiple of
// 60, or the frames showed it was reported wrongly), the pacer first probes
// the display: it presents the same picture a few times, each on the next
// refresh, and reads the refresh period off when they went up. A period
// that is a whole part of a tick locks; one slower than a tick, or presents
// that do not wait at all, turn vsync off.
//
// Free of any back end and of threads: a back end brings its clock and its
// screen through PacedScreen.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr double kGameFramesPerSecond = 60.0;
constexpr double kTickSeconds = 1.0 / kGameFramesPerSecond;

// Refreshes of the 60 Hz display that a frame stays on when the pass after it
// sleeps delayMs; a pass that does not sleep passes a delay below 0.
int32_t TicksForDelay(int32_t delayMs);

// How frames reach a display.
struct PacingPlan {
    // Above 0: locked to the display's vsync, a 60 Hz tick being this many
    // of its refreshes (1 at 60 Hz, 2 at 120 Hz, 4 at 240 Hz). 0: the clock
    // paces.
    int32_t refreshesPerTick = 0;
    // Presents wait for a refresh, so a frame never tears.
    bool vsync = false;

    bool operator==(const PacingPlan&) const = default;
};

// The plan for a display refreshing refreshHz times a second (0 when the rate
// is not known, as SDL reports whole hertz, 59.94 reads as 59 or 60) whose
// presents can wait for its refresh (vsync). Below 60 Hz a present that
// waits would hold the game back, so those presents do not wait.
PacingPlan ChoosePacing(double refreshHz, bool vsync);

// The refreshes a 60 Hz tick takes on a display whose refresh period is
// periodSeconds, when that is a whole part of a tick within `tolerance` (a
// part of the tick) and at most 8 of them; 0 otherwise.
int32_t RefreshesPerTick(double periodSeconds, double tolerance);

// The 60 Hz grid of the steady clock on which frames start when the clock
// paces them. It never moves: a frame late by less than `catchUp` ticks
// still takes its own tick, and so the frames after it catch up; one later
// than that takes the next tick of the grid instead, the ticks it missed
// being dropped rather than run back to back.
class TickGrid {
public:
    // The moment a frame `ticks` after the last one is due, asked at now
    // (now itself before any frame).
    double Due(int32_t ticks, double now, int32_t catchUp = 1) const;
    // A frame took its tick, due.
    void Take(double due) {
        started_ = true;
        last_ = due;
    }
    // The grid starts again from the next frame.
    void Restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0;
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
    // Puts the picture taken last on the screen. With refreshes above 0 it
    // goes up on a refresh at least that many refreshes after the picture
    // before it, as a swap interval does, and the call waits for it; with 0
    // it goes up at once. False when nothing could be shown (a minimised
    // window), so that no refresh was waited for either.
    virtual bool Show(int32_t refreshes) = 0;
};

class FramePacer {
public:
    // Locked pacing is checked over this many frames: a display that shows
    // them much sooner than their ticks say on the whole, or every one much
    // later (a driver that drops the swap interval, a rate reported wrongly),
    // is not pacing them, and it is probed for its own rate. On the clock, a
    // display whose vsync holds every one back that much stops waiting for it.
    static constexpr int32_t kCheckedFrames = 12;
    // The first few are not counted, as a driver may not wait for them while
    // it fills its queue.
    static constexpr int32_t kSettlingFrames = 4;

    // With vsync on the clock, frames that missed their refresh are made up
    // within this many ticks.
    static constexpr int32_t kCatchUpTicks = 3;
    // The probe's presents, the first kSettlingFrames of them not timed.
    static constexpr int32_t kProbes = kSettlingFrames + 13;

    FramePacer(PacedScreen& screen, PacingPlan plan) : screen_(screen) { SetPlan(plan); }

    void SetPlan(PacingPlan plan);
    const PacingPlan& Plan() const { return plan_; }

    // The game's flip: takes the frame and shows it; locked, it returns at the
    // refresh it went up on.
    void Flip();
    // The game's own sleep after a flip: counted in refreshes of the 60 Hz
    // display (TicksForDelay), never slept on top of the display's wait.
    void Sleep(int32_t ms) { ticks_ = TicksForDelay(ms); }
    // Between two passes: on the clock, waits for the next frame's tick.
    void Idle() { WaitForTick(); }
    // The screen goes away: the next frame starts the pacing again.
    void Drop();

private:
    bool Locked() const { return plan_.refreshesPerTick > 0; }
    void WaitForTick();
    // Waits on the grid for the tick `ticks` after the last frame and takes
    // it. Where each frame waits for a refresh, frames that catch up still
    // come a refresh apart, so a few ticks may be made up.
    void WaitOnGrid(int32_t ticks);
    void ShowLocked(int32_t ticks);
    // Presents the picture taken last kProbes times and chooses the plan
    // from the display's refresh period.
    void Probe();
    // Counts a frame shown `ticks` after the last one; false when the last
    // kCheckedFrames took less than `fastest` of their ticks together, or
    // each of them more than `slowest` of its own.
    bool Paced(int32_t ticks, double now, double fastest, double slowest);

    PacedScreen& screen_;
    PacingPlan plan_;
    TickGrid grid_;
    int32_t ticks_ = 1;       // the refreshes the frame shown last stays on
    int32_t frameTicks_ = 1;  // on the clock: the ticks this pass started after
    bool waited_ = false;     // on the clock: this pass started on its tick
    bool probe_ = false;      // the display is probed before the next frame
    bool reprobed_ = false;   // probed again after locked pacing failed
    int32_t checked_ = -1;    // frames counted in this check; below 0: settling
    double shownAt_ = 0;      // the frame counted last
    double checkedFrom_ = 0;  // when this check began
    int32_t checkedTicks_ = 0;
    double fastestBeat_ = 0;
};

}  // namespace kelvo

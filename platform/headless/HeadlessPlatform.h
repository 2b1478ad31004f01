// The test back end: a display in memory, keys and mouse the test sets, a
// clock the test sets, a log of sounds and scripted answers. Its surfaces are
// the shared Surface, so tests read real pixels.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "media/TextRenderer.h"
#include "platform/ControllerMap.h"
#include "platform/FramePacer.h"
#include "platform/Platform.h"
#include "platform/PointerFollower.h"
#include "platform/PointerHold.h"
#include "system/ExecutableFolder.h"

namespace kelvo::headless {

class HeadlessKeyboard;
class HeadlessMouse;
class HeadlessClock;

// Declared in the order they are made (HeadlessPlatform): the keyboard and
// mouse first, which the display tells of focus changes; then the display;
// then the clock, whose sleep goes through the display's pacing.

// What the window system can tell the window between two pumps; Windowed
// and FullScreen are the switches of Alt+Enter.
enum class WindowEvent { FocusLost, FocusGained, Minimised, Restored, Windowed, FullScreen };

class HeadlessDisplay : public Display {
public:
    // The devices that hear of focus changes and window switches, and the
    // renderer the back buffer draws its text with.
    HeadlessDisplay(HeadlessKeyboard& keyboard, HeadlessMouse& mouse, text::TextRenderer& text);
    ~HeadlessDisplay() override;
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    bool Open(int32_t w, int32_t h, int32_t bpp) override;
    bool IsOpen() const override { return back_ != nullptr; }
    Surface& BackBuffer() override;
    void Flip() override;
    void Close() override;
    bool PumpEvents() override;

    bool failOpen = false;  // Open answers false
    bool failFlip = false;  // Flip throws, as when the display is lost
    bool closeRequested = false;
    int64_t frames = 0;  // flips so far
    int64_t pumps = 0;
    int32_t openedBpp = 0;
    // Tests that read the pictures shown ask for them: from then on each
    // Flip that shows one copies the back buffer, which is otherwise never
    // copied (a copy a frame would cost as much as the whole clear).
    bool keepLastFrame = false;
    // The last picture shown while kept (a minimised window shows nothing);
    // null before the first.
    const Surface* LastFrame() const { return last_.get(); }

    // Window events the next PumpEvents delivers, in order, as the window
    // system would: another window in front, the window minimised, and back.
    void Script(WindowEvent e) { pendingEvents.push_back(e); }
    std::deque<WindowEvent> pendingEvents;
    bool focused = true;
    bool minimised = false;
    bool windowed = false;  // a window on the desktop, not full screen
    // A window (as --windowed starts) or full screen.
    void SetWindowed(bool on);
    int64_t shown = 0;  // flips that put a picture on the screen

    // From now on flips are paced as on a display refreshing refreshHz times
    // a second, whose presents wait for the refresh when vsync is on and cost
    // presentCost seconds each, all on the clock (the platform's), which then
    // moves only as the pacing and the test move it. The display says it
    // runs at reportedHz (0: not known; below 0: the rate it runs at).
    // Unpaced (the default), a flip takes no time.
    void Pace(HeadlessClock& clock, double refreshHz, bool vsync, double presentCost = 0, double reportedHz = -1);
    bool Paced() const { return pacer_ != nullptr; }
    // Valid while paced.
    const PacingPlan& Plan() const { return pacer_->Plan(); }
    // While paced, the moment each picture went on the screen, on the clock's
    // steady reading.
    std::vector<double> shownAt;
    // The most refreshes a present waits for, whatever swap interval the
    // pacing asks (a driver may hold one at most); 0: presents claim vsync
    // but never wait.
    int32_t swapIntervalCap = 1000;
    // The game's sleep while paced, counted by the pacing.
    void PacedSleep(int32_t ms) { pacer_->Sleep(ms); }

private:
    class Screen;

    void SetFocus(bool inFront);
    // The back buffer into `to`, made or remade at its size.
    void Copy(std::unique_ptr<Surface>& to);

    std::unique_ptr<Surface> back_, last_, taken_;
    HeadlessKeyboard& keyboard_;
    HeadlessMouse& mouse_;
    text::TextRenderer& text_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<FramePacer> pacer_;
};

class HeadlessKeyboard : public Keyboard {
public:
    bool Acquire() override {
        acquired = !failAcquire;
        return acquired;
    }
    void ReadState(KeySnapshot& out) override;
    void Unacquire() override { acquired = false; }

    void Press(int code) { keys[static_cast<size_t>(code)] = kKeyDown; }
    void Release(int code) { keys[static_cast<size_t>(code)] = 0; }
    void ReleaseAll() { keys.fill(0); }

    KeySnapshot keys{};
    // Game controllers: feed them events; the snapshot includes the keys
    // they hold.
    ControllerMap controllers;
    bool failAcquire = false;
    bool failRead = false;
    bool acquired = false;
    int64_t reads = 0;
};

// The mouse as the desktop back end has it. Full screen holds the pointer
// while the window is in front (PointerHold): the game reads the device's
// motion, and nothing while away. A window never holds it: the system
// pointer moves over the window and beyond (PointTo), the game's pointer
// follows it while it is over the window and stays at the picture's edge
// where it left, and a click is the game's where the pointer is over the
// window.
class HeadlessMouse : public Mouse {
public:
    bool Acquire() override;
    MouseState ReadState() override;
    bool AsyncButton(MouseButton b) override;
    void Unacquire() override;
    void SetInUse(bool inUse) override { inUse_ = inUse; }

    // The device's motion in counts; in a window the system pointer moves
    // as many pixels.
    void Move(int32_t dx, int32_t dy);
    // In a window: the system pointer to (x, y) of the window, in its pixels,
    // which may be off the window.
    void PointTo(int32_t x, int32_t y);
    // A button pressed or let go, with the pointer where it is.
    void SetButton(MouseButton b, bool down);
    // Told by the display when the window comes to the front or leaves it,
    // and when it becomes a window or full screen.
    void FocusChanged(bool inFront);
    void WindowedChanged(bool windowed);

    // The window's size in pixels, for the picture's place in it.
    int32_t windowW = 640, windowH = 480;
    int32_t pendingX = 0, pendingY = 0;
    bool down[2] = {false, false};
    bool pressedSinceQuery[2] = {false, false};
    bool failAcquire = false;
    bool acquired = false;
    // Held by the game (full screen, in front).
    bool Taken() const { return hold_.Held(); }
    // Whether the screen shown draws a pointer of its own.
    bool InUse() const { return inUse_; }
    // Where the system pointer is over the window, in its pixels.
    Position Pointer() const { return pointer_; }
    int64_t acquisitions = 0;  // including every taking again

private:
    // Runs a change of the hold; a pointer taken or given back forgets what
    // the mouse did before.
    template <typename Change>
    void Hold(Change change);
    // Acquired, but the mouse's motion and clicks are not the game's: full
    // screen away from the front, or a window with the pointer off it.
    bool Away() const;
    bool Over() const { return pointer_.x >= 0 && pointer_.y >= 0 && pointer_.x < windowW && pointer_.y < windowH; }
    // Where the picture lies in the window, scaled to fit.
    Rect Shown() const { return LetterboxRect(windowW, windowH, kScreenWidth, kScreenHeight, false); }

    PointerHold hold_;
    PointerFollower follower_;
    bool inUse_ = true;
    Position pointer_{};  // the system pointer, in the window's pixels
    Position seen_{};     // where the window last saw it: its edge once it has left
    bool moved_ = false;  // seen_ changed since the game last read the mouse
};

class HeadlessAudio : public AudioDevice {
public:
    bool Open() override {
        opened = !failOpen;
        return opened;
    }
    // Reads and checks the wave as the real devices do, unless requireFiles
    // is off.
    void Load(const std::string& path) override;
    // Logs the path; a wave not loaded before is loaded first.
    void Play(const std::string& path, bool looping) override;
    void Close() override {
        opened = false;
        loaded.clear();
    }

    std::vector<std::string> played;
    std::vector<std::string> loaded;
    bool failOpen = false;
    bool opened = false;
    bool requireFiles = true;
};

class HeadlessClock : public Clock {
public:
    explicit HeadlessClock(HeadlessDisplay& display) : display_(display) {}

    float Timer() override { return seconds; }
    int32_t TickCount() override { return ticks; }
    // While the display is paced, the sleep goes through its pacing and moves
    // the clocks.
    void Sleep(int32_t ms) override;

    // Moves the clocks forward together.
    void Advance(double s);
    // Moves them forward until the steady reading is t.
    void AdvanceTo(double t) {
        if (t > steady) Advance(t - steady);
    }
    void Set(float s) { seconds = s; }

    float seconds = 0;
    int32_t ticks = 0;
    double steady = 0;           // seconds, as the pacing reads them
    bool sleepAdvances = false;  // a sleep moves the clocks by its length
    std::vector<int32_t> sleeps;

private:
    HeadlessDisplay& display_;
};

// Chosen values first, then the default generator.
class ScriptedRandom : public Random {
public:
    float Next() override;
    void Seed(uint64_t seed) override {
        seeds.push_back(seed);
        fallback_.Seed(seed);
    }
    void Queue(std::initializer_list<float> values) { queued.insert(queued.end(), values); }

    std::deque<float> queued;
    std::vector<uint64_t> seeds;
    int64_t draws = 0;

private:
    DefaultRandom fallback_;
};

class HeadlessMessageBox : public MessageBox {
public:
    Answer AskYesNoCancel(const std::string& title, const std::string& text) override;
    void ShowOk(const std::string& title, const std::string& text) override;

    Answer answer = Answer::Yes;
    std::vector<std::string> shown;  // "title|text" of every box, in order
};

// All of the above in one object.
class HeadlessPlatform {
public:
    explicit HeadlessPlatform(std::string folder = ExecutableFolder());
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    Platform& Get() { return platform_; }

    text::TextRenderer text;
    HeadlessKeyboard keyboard;
    HeadlessMouse mouse;
    HeadlessDisplay display{keyboard, mouse, text};
    HeadlessAudio audio;
    HeadlessClock clock{display};
    ScriptedRandom random;
    HeadlessMessageBox messageBox;

private:
    Platform platform_;
};

}  // namespace kelvo::headless

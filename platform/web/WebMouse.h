// The mouse through pointer lock on the canvas.
#pragma once

#include <cstdint>

#include "base/Failure.h"
#include "platform/Input.h"

namespace kelvo::web {

// The mouse is the game's while the pointer is locked to the canvas (or,
// where the browser refuses pointer lock, while the page has it), and, as a
// window on the desktop holds the pointer (PointerHold.h), only on the
// screens that read it: the page gives the lock back when play starts. The
// click that asks for the lock only takes the mouse. When the browser takes
// the lock away (its Escape, another tab) the game waits until the picture
// is clicked again. A finger has no pointer to lock: a tap puts the game's
// pointer where it touched and clicks there.
class WebMouse : public Mouse {
public:
    bool Acquire() override {
        acquired_ = true;
        Forget();
        return true;
    }
    MouseState ReadState() override {
        if (!acquired_) throw GameFailure("mouse read failed: the mouse is not acquired");
        MouseState s;
        if (!Taken()) return s;
        if (tapStage_ != 0) return TapMotion();
        s.dx = dx_;
        s.dy = dy_;
        dx_ = dy_ = 0;
        s.buttons[0] = down_[0] ? kKeyDown : 0;
        s.buttons[1] = down_[1] ? kKeyDown : 0;
        s.buttons[2] = down_[2] ? kKeyDown : 0;
        return s;
    }
    bool AsyncButton(MouseButton b) override {
        const int i = b == MouseButton::Left ? 0 : 1;
        const bool answer = down_[i] || pressed_[i];
        pressed_[i] = false;
        return Taken() && answer;
    }
    void Unacquire() override {
        acquired_ = false;
        Release();
        Forget();
    }
    void SetInUse(bool inUse) override {
        if (!inUse) Release();
        inUse_ = inUse;
    }

    void Pressed(int button);
    void Released(int button) {
        const int i = button == 0 ? 0 : button == 2 ? 1 : 2;
        down_[i] = false;
    }
    void Moved(int32_t dx, int32_t dy) {
        if (!Taken()) return;
        dx_ += dx;
        dy_ += dy;
    }
    // A tap at (x, y) of the picture. The pointer moves by motion alone, so
    // it goes to the corner in one read and on to the point in the next;
    // only then is the button pressed. A right click needs no place.
    void Tap(int32_t x, int32_t y, bool right) {
        if (!acquired_ || !inUse_) return;
        touched_ = true;
        if (right) {
            pressed_[1] = true;
            return;
        }
        tapX_ = x;
        tapY_ = y;
        tapStage_ = 1;
    }
    void LockChanged(bool active);
    void LockRefused() {
        lockRefused_ = true;
        Resume();
    }
    void LetGo() { down_[0] = down_[1] = down_[2] = false; }
    bool Paused() const { return paused_; }

private:
    bool Taken() const { return acquired_ && inUse_ && (locked_ || lockRefused_ || touched_); }
    MouseState TapMotion() {
        MouseState s;
        // The game moves its pointer kPointerPixelsPerCount pixels a count,
        // and keeps it inside the picture.
        if (tapStage_ == 1) {
            s.dx = s.dy = -1000;
            tapStage_ = 2;
        } else {
            s.dx = (tapX_ + kPointerPixelsPerCount - 1) / kPointerPixelsPerCount;
            s.dy = (tapY_ + kPointerPixelsPerCount - 1) / kPointerPixelsPerCount;
            tapStage_ = 0;
            pressed_[0] = true;
        }
        return s;
    }
    // Once asked, the lock's end is on its way: asking again every pass
    // until the browser reports it would only repeat the request.
    void Release();
    void Resume();
    void Forget() {
        dx_ = dy_ = 0;
        pressed_[0] = pressed_[1] = false;
        tapStage_ = 0;
        LetGo();
    }

    bool acquired_ = false, inUse_ = true, locked_ = false, lockRefused_ = false, paused_ = false, releasing_ = false;
    bool touched_ = false;
    int32_t dx_ = 0, dy_ = 0, tapX_ = 0, tapY_ = 0;
    int tapStage_ = 0;
    bool down_[3] = {false, false, false};
    bool pressed_[2] = {false, false};
};

}  // namespace kelvo::web

// Whether the game holds the pointer: hidden, confined, its motion the
// game's alone. Only full screen holds it, whenever the window is in front.
// A window never does: there the game's pointer follows the system pointer
// while it is over the window (PointerFollower.h), so the player can reach
// other programs at any moment and no click is ever spent on taking the
// pointer back. Both desktop back ends follow this one rule.
#pragma once

namespace kelvo {

class PointerHold {
public:
    bool Held() const { return acquired_ && focused_ && !windowed_; }
    bool Windowed() const { return windowed_; }

    void Acquire() { acquired_ = true; }
    void Unacquire() { acquired_ = false; }
    void Focus(bool inFront) { focused_ = inFront; }
    void Windowed(bool on) { windowed_ = on; }

private:
    bool acquired_ = false;
    bool focused_ = true;
    bool windowed_ = false;
};

}  // namespace kelvo

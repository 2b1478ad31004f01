// Whether the game holds the pointer: hidden, confined, its motion the
// game's alone. Full screen holds it whenever the window is in front. A
// window holds it only while the game reads the mouse (the start and
// high-score screens), so that a player can reach other programs during
// play: it is given back as soon as the game stops reading it, and taken
// again by the first click in the window on a screen that reads it, a click
// that only takes it. Both back ends follow this one rule.
#pragma once

namespace kelvo {

class PointerHold {
public:
    bool Held() const { return acquired_ && focused_ && (!windowed_ || (inUse_ && granted_)); }

    // Acquiring takes the pointer at once when the screen reads the mouse.
    void Acquire() {
        acquired_ = true;
        granted_ = inUse_;
    }
    void Unacquire() { acquired_ = false; }
    void Focus(bool inFront) { focused_ = inFront; }
    // Full screen to a window keeps the pointer only where the game reads it.
    void Windowed(bool on) {
        if (on && !windowed_) granted_ = Held() && inUse_;
        windowed_ = on;
    }
    // Whether the screen shown reads the mouse.
    void InUse(bool on) {
        if (!on) granted_ = false;
        inUse_ = on;
    }
    // A button pressed with the pointer over the window. True when the click
    // took the pointer; the game must then not see it.
    bool Click() {
        if (!acquired_ || !focused_ || !windowed_ || !inUse_ || granted_) return false;
        granted_ = true;
        return true;
    }

private:
    bool acquired_ = false;
    bool focused_ = true;
    bool windowed_ = false;
    bool inUse_ = true;
    bool granted_ = false;  // in a window: taken and not given back since
};

}  // namespace kelvo

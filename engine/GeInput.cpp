/*
 * Turns device readings into the key, controller and pointer state the game asks for. CheckAllKeys
 * takes one snapshot, and the key and pad queries answer from it without touching the device, so
 * they agree until the next call. UpdateMouse and CheckMouseButtons each read the mouse
 * themselves.
 */
#include "engine/GeInput.h"

#include <string>

#include "base/Numeric.h"

namespace kelvo {

bool GeInput::GetKeyState(int32_t lKey) const {
    if (lKey < 0 || lKey > kLastKey) throw GameFailure("key code out of range: " + std::to_string(lKey));
    return bKeys_[static_cast<size_t>(lKey)];
}

bool GeInput::Init() {
    try {
        return platform_.keyboard.Acquire() && platform_.mouse.Acquire();
    } catch (const GameFailure&) {
        return false;
    }
}

void GeInput::CheckAllKeys() {
    platform_.keyboard.ReadState(keyState_);
    // Code 0 is never written and codes above kLastKey are never copied.
    for (size_t code = 1; code <= kLastKey; ++code) bKeys_[code] = keyState_[code] != 0;
    // Must come before pad_ is refilled, as PadPressed compares the two. A press therefore shows
    // for one snapshot only, and a second CheckAllKeys in the same frame would hide it.
    padBefore_ = pad_;
    for (int32_t code = pad::kFirst; code <= pad::kLast; ++code) {
        pad_[static_cast<size_t>(code - pad::kFirst)] = keyState_[static_cast<size_t>(code)] != 0;
    }
}

bool GeInput::GetPadState(int32_t code) const {
    if (code < pad::kFirst || code > pad::kLast) throw GameFailure("pad code out of range: " + std::to_string(code));
    return pad_[static_cast<size_t>(code - pad::kFirst)];
}

bool GeInput::PadPressed(int32_t code) const {
    // GetPadState goes first because its range check also guards the index into padBefore_.
    return GetPadState(code) && !padBefore_[static_cast<size_t>(code - pad::kFirst)];
}

void GeInput::Done() {
    platform_.keyboard.Unacquire();
    platform_.mouse.Unacquire();
}

void GeInput::UpdateMouse() {
    const MouseState s = platform_.mouse.ReadState();
    iMouseY_ = CheckedCast<int16_t>(iMouseY_ + Lng(MOUSE_SPEED) * s.dy, "mouse y");
    iMouseX_ = CheckedCast<int16_t>(iMouseX_ + Lng(MOUSE_SPEED) * s.dx, "mouse x");
    // Both ends are allowed: with lScreenResX 640, a pointer moved to 650 stops at 640, and one
    // moved to -5 stops at 0.
    if (iMouseX_ < 0) iMouseX_ = 0;
    if (iMouseY_ < 0) iMouseY_ = 0;
    if (iMouseX_ > lScreenResX) iMouseX_ = CheckedCast<int16_t>(lScreenResX, "mouse x");
    if (iMouseY_ > lScreenResY) iMouseY_ = CheckedCast<int16_t>(lScreenResY, "mouse y");
}

int32_t GeInput::CheckMouseButtons() {
    const MouseState s = platform_.mouse.ReadState();
    return (s.buttons[0] != 0 ? 1 : 0) + (s.buttons[1] != 0 ? 2 : 0);
}

}  // namespace kelvo

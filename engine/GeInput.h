// Keyboard and mouse for the game: one snapshot of all keys per frame,
// addressed by DirectInput key codes, and a pointer moved by the mouse's
// relative motion and kept inside the screen.
#pragma once

#include <array>
#include <cstdint>

#include "base/ScreenSize.h"
#include "platform/Platform.h"

namespace kelvo {

class GeInput {
public:
    explicit GeInput(Platform& platform) : platform_(platform) {}

    int32_t lMouseSizeX = 16;
    int32_t lMouseSizeY = 16;
    int32_t lScreenResX = kScreenWidth;
    int32_t lScreenResY = kScreenHeight;
    int32_t MOUSE_SPEED = kPointerPixelsPerCount;

    // The highest key code the engine copies from a snapshot.
    static constexpr int32_t kLastKey = 211;

    // Whether the key was down in the last snapshot; codes 0 to kLastKey,
    // any other code is a failure.
    bool GetKeyState(int32_t lKey) const;
    bool Init();
    void CheckAllKeys();
    void Done();
    // A game controller's own button or direction (pad:: in Input.h): down
    // in the last snapshot, and pressed: down there and not in the one
    // before. Any other code is a failure.
    bool GetPadState(int32_t code) const;
    bool PadPressed(int32_t code) const;
    int32_t GetMouseX() const { return iMouseX_; }
    void UpdateMouse();
    int32_t GetMouseY() const { return iMouseY_; }
    int32_t CheckMouseButtons();
    // Tells the platform whether the screen shown reads the mouse, so that a
    // window shows the system's pointer while it does not.
    void SetMouseInUse(bool inUse) { platform_.mouse.SetInUse(inUse); }

private:
    Platform& platform_;
    KeySnapshot keyState_{};
    std::array<bool, kLastKey + 1> bKeys_{};
    // The controller's bytes of the last snapshot and of the one before.
    std::array<bool, pad::kLast - pad::kFirst + 1> pad_{}, padBefore_{};
    int16_t iMouseX_ = 0, iMouseY_ = 0;
};

}  // namespace kelvo

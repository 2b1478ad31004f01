// The keyboard in DirectInput codes, from the DOM's key codes (DomKeys.h),
// with what the page presses for the player (PageKeys.h) and the game
// controllers (WebGamepads.h) in the same snapshot, as on the desktop.
#pragma once

#include <cstddef>

#include "base/Failure.h"
#include "platform/Input.h"
#include "platform/web/DomKeys.h"
#include "platform/web/PageKeys.h"
#include "platform/web/WebGamepads.h"

namespace kelvo::web {

class WebKeyboard : public Keyboard {
public:
    bool Acquire() override {
        acquired_ = true;
        return true;
    }
    void ReadState(KeySnapshot& keys) override;
    void Unacquire() override { acquired_ = false; }

    // True when the key is the game's, so the page does not also scroll or
    // type with it.
    bool Key(const char* code, bool down) {
        const int dik = DikFromDomCode(code);
        if (dik <= 0) return false;
        // Before the game takes the keyboard (and after it ends), the keys
        // belong to the page's own buttons.
        if (!acquired_) {
            held_[static_cast<size_t>(dik)] = 0;
            return false;
        }
        if (dik == dik::ESCAPE) {
            if (down) escapePressed_ = true;
            if (!down) escapeHidden_ = false;
        }
        held_[static_cast<size_t>(dik)] = down ? kKeyDown : 0;
        return !PageKeeps(dik);
    }
    void ReleaseAll() {
        held_.fill(0);
        page.ReleaseAll();
        pads_.ReleaseAll();
        escapeHidden_ = false;
    }
    bool Owns(const char* code) const {
        const int dik = DikFromDomCode(code);
        return acquired_ && dik > 0 && !PageKeeps(dik);
    }
    // Keys the game may see but whose browser meaning stays: function keys
    // (reload, full screen, the developer tools), Tab and the modifiers.
    static bool PageKeeps(int dik) {
        return (dik >= dik::F1 && dik <= dik::F10) || dik == dik::F11 || dik == dik::F12 || dik == dik::TAB ||
               dik == dik::LCONTROL || dik == dik::RCONTROL || dik == dik::LMENU || dik == dik::RMENU ||
               dik >= dik::LWIN;
    }

    // Whether Escape went down since the last call.
    bool TakeEscape() {
        const bool pressed = escapePressed_;
        escapePressed_ = false;
        return pressed;
    }
    // The page has used the Escape that is down: the game does not see it
    // until it has been let go.
    void HideEscape() { escapeHidden_ = held_[dik::ESCAPE] != 0; }
    // The key is down in the next snapshot alone.
    void PressOnce(int dik) { once_ = dik; }

    PageKeys page;

private:
    KeySnapshot held_{};
    WebGamepads pads_;
    bool acquired_ = false, escapePressed_ = false, escapeHidden_ = false;
    int once_ = 0;
};

}  // namespace kelvo::web

// The keyboard in DirectInput codes, from the DOM's key codes (DomKeys.h).
#pragma once

#include <cstddef>

#include "base/Failure.h"
#include "platform/Input.h"
#include "platform/web/DomKeys.h"

namespace kelvo::web {

class WebKeyboard : public Keyboard {
public:
    bool Acquire() override {
        acquired_ = true;
        return true;
    }
    void ReadState(KeySnapshot& keys) override {
        if (!acquired_) throw GameFailure("keyboard read failed: the keyboard is not acquired");
        keys = held_;
    }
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
        held_[static_cast<size_t>(dik)] = down ? kKeyDown : 0;
        return !PageKeeps(dik);
    }
    void ReleaseAll() { held_.fill(0); }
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

private:
    KeySnapshot held_{};
    bool acquired_ = false;
};

}  // namespace kelvo::web

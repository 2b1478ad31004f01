// Keys that the page presses for the player: the touch controls, held while
// a finger is on them, and the keys typed one at a time by a phone's own
// keyboard or the page's, each pressed long enough for the game to take it
// once. No browser in here, so the tests run it natively.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Input.h"

namespace kelvo::web {

class PageKeys {
public:
    // The name entry takes a key down for the first time at once, but a key
    // pressed again soon after it was typed only once it has been down 0.2
    // seconds (0.1 for Backspace), and types it again 0.2 seconds later: a
    // key typed again is held between the two.
    static constexpr double kRetypeMs = 300, kRetypeBackMs = 150;
    static constexpr size_t kQueued = 64;

    void Hold(int dik, bool down) {
        if (dik > 0 && dik < 256) held_[static_cast<size_t>(dik)] = down;
    }
    // Queued; what does not fit is dropped, as a keyboard drops keys typed
    // faster than it is read.
    void Type(int dik) {
        if (dik <= 0 || dik >= 256 || count_ == kQueued) return;
        queue_[(first_ + count_) % kQueued] = dik;
        ++count_;
    }
    void ReleaseAll() {
        held_.fill(false);
        count_ = 0;
        down_ = 0;
        last_ = 0;
    }
    bool Typing() const { return down_ != 0 || count_ != 0; }

    // Adds what the page holds to one snapshot taken at nowMs. A typed key
    // is down in one snapshot (or, typed again, for its hold) and up in the
    // next, so that two in a row are two presses.
    void Apply(KeySnapshot& keys, double nowMs) {
        for (size_t k = 0; k < held_.size(); ++k) {
            if (held_[k]) keys[k] = kKeyDown;
        }
        if (down_ != 0) {
            if (nowMs < upAt_) {
                keys[static_cast<size_t>(down_)] = kKeyDown;
                return;
            }
            last_ = down_;
            down_ = 0;
            return;  // one snapshot up between two keys
        }
        if (count_ == 0) return;
        down_ = queue_[first_];
        first_ = (first_ + 1) % kQueued;
        --count_;
        // A different key is let go at the next snapshot, whenever it comes.
        upAt_ = down_ != last_ ? -1 : nowMs + (down_ == dik::BACK ? kRetypeBackMs : kRetypeMs);
        keys[static_cast<size_t>(down_)] = kKeyDown;
    }

private:
    std::array<bool, 256> held_{};
    std::array<int, kQueued> queue_{};
    size_t first_ = 0, count_ = 0;
    int down_ = 0, last_ = 0;
    double upAt_ = 0;
};

}  // namespace kelvo::web

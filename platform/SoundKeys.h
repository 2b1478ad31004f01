// The keys that turn the sound down, up and off. The back ends take them
// before the game reads the keyboard, so they must be none of the keys a
// screen reads: the name entry takes every key from Backspace to Space (14 to
// 57), play and the menus the arrows, Return and Escape, the options page 1
// to 5. The minus and equals keys and 0 sit outside all of them, at the end of
// the top row.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Input.h"

namespace kelvo {

enum class SoundKey { None, Quieter, Louder, Mute };

inline SoundKey SoundKeyOf(int32_t dikCode) {
    switch (dikCode) {
        case dik::MINUS:
        case dik::SUBTRACT: return SoundKey::Quieter;
        case dik::EQUALS:
        case dik::ADD: return SoundKey::Louder;
        case dik::KEY_0: return SoundKey::Mute;
        default: return SoundKey::None;
    }
}

// The volume (0 to 100) and mute after the key. Changing the volume also
// ends a mute, as the player wants to hear the change.
inline void ApplySoundKey(SoundKey key, int32_t step, int32_t& volume, bool& mute) {
    switch (key) {
        case SoundKey::Quieter:
            volume = std::clamp(volume - step, 0, 100);
            mute = false;
            break;
        case SoundKey::Louder:
            volume = std::clamp(volume + step, 0, 100);
            mute = false;
            break;
        case SoundKey::Mute: mute = !mute; break;
        case SoundKey::None: break;
    }
}

}  // namespace kelvo

// The sound keys are none of the keys a screen reads (the high-score
// screen's rank digits among them), and they step the
// volume within 0 to 100 and turn the sound off and on.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "game/ScoreRuns.h"
#include "platform/SoundKeys.h"

namespace kelvo {
namespace {

TEST(SoundKeys, NoneIsAKeyAScreenReads) {
    // The name entry's Backspace to Space, Escape, the options page's 1 to 5,
    // the high-score screen's rank digits (the game's own list), the arrows
    // (Return lies among the name entry's).
    auto read = [](int32_t code) {
        return (code >= dik::BACK && code <= dik::SPACE) || code == dik::ESCAPE ||
               (code >= dik::KEY_1 && code <= dik::KEY_5) ||
               std::find(std::begin(kRunRankKeys), std::end(kRunRankKeys), code) != std::end(kRunRankKeys) ||
               code == dik::UP || code == dik::DOWN || code == dik::LEFT || code == dik::RIGHT;
    };
    int found = 0;
    for (int32_t code = 0; code < 256; ++code) {
        if (SoundKeyOf(code) == SoundKey::None) continue;
        ++found;
        EXPECT_FALSE(read(code)) << "key " << code << " is read by a screen";
    }
    EXPECT_EQ(found, 5);
    EXPECT_EQ(SoundKeyOf(dik::MINUS), SoundKey::Quieter);
    EXPECT_EQ(SoundKeyOf(dik::ADD), SoundKey::Louder);
    EXPECT_EQ(SoundKeyOf(dik::KEY_0), SoundKey::Mute);
}

TEST(SoundKeys, StepTheVolumeWithinItsRangeAndMuteInTurn) {
    struct Case {
        SoundKey key;
        int32_t volume;
        bool mute;
        int32_t wantVolume;
        bool wantMute;
    } cases[] = {
        {SoundKey::Quieter, 100, false, 90, false}, {SoundKey::Quieter, 5, false, 0, false},
        {SoundKey::Louder, 95, false, 100, false},  {SoundKey::Louder, 40, true, 50, false},
        {SoundKey::Mute, 40, false, 40, true},      {SoundKey::Mute, 40, true, 40, false},
        {SoundKey::None, 40, true, 40, true},
    };
    for (const Case& c : cases) {
        int32_t volume = c.volume;
        bool mute = c.mute;
        ApplySoundKey(c.key, 10, volume, mute);
        EXPECT_EQ(volume, c.wantVolume) << static_cast<int>(c.key) << " from " << c.volume;
        EXPECT_EQ(mute, c.wantMute) << static_cast<int>(c.key) << " from " << c.volume;
    }
}

}  // namespace
}  // namespace kelvo

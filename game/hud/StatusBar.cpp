// The status bar and the on-screen text, drawn last in a game frame so they
// cover whatever reaches the bottom rows.
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Colours.h"
#include "game/NumberText.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

using colours::kWhite;

// WorkSprite refills one shared sprite, so each piece is placed and drawn before the next call;
// the border goes first and the rest lands on it.
void frmKelvo::DrawBottomStuff() {
    GeSprite& border = WorkSprite("Border", 0, 0, kScreenWidth, 20);
    border.lx = 0;
    border.ly = kStatusBarTop;
    oEngine->DrawSprite(border);

    // One icon per round, in a row 2 pixels apart, centred in the band from 462.
    const int16_t n = g.intAmmo;
    const int16_t w = g.CurrentWeapon.intBulletWidth;
    const int16_t h = g.CurrentWeapon.intBulletHeight;
    // Each weapon's icon starts 15 pixels after the previous one in the sheet: weapon 3 reads from
    // x 30.
    const int16_t left = (Int(g.CurrentWeapon.intNumber) - 1) * 15;
    // An 11-pixel-high icon gets 0.5 * 4 + 462 = 464.
    const int32_t ly = NearestI32(0.5 * (15 - Int(h)) + 462, "bullet icon");
    GeSprite& icon = WorkSprite("Bullets", left, 0, w, h);
    icon.ly = ly;
    for (int32_t k = 1; k <= n; ++k) {
        icon.lx = (Lng(w) + 2) * (k - 1) + 5;
        oEngine->DrawSprite(icon);
    }

    // A full shield of 100 gives 298 pixels; a spent or negative one gives no bar.
    const int32_t shieldWidth = NearestI32(g.sngShield * 3.0f - 2.0f, "shield bar");
    if (shieldWidth > 0) {
        GeSprite& bar = WorkSprite("StatusBars", 0, 0, shieldWidth, 16);
        bar.lx = 151;
        bar.ly = 462;
        oEngine->DrawSprite(bar);
    }

    // A zero length must not get through, because it is the divisor below.
    if (g.intSpecial != special::kNone && g.sngSpecialLength != 0) {
        const float elapsed = Timer() - g.sngSpecialStart;
        if (elapsed < g.sngSpecialLength) {
            // The percentage left doubles as the width in pixels: 2.5 seconds into a 10-second
            // special leaves 75.
            const float left100 = (g.sngSpecialLength - elapsed) / g.sngSpecialLength * 100.0f;
            const int32_t width = NearestI32(left100, "special bar");
            if (width > 0) {
                GeSprite& bar = WorkSprite("StatusBars", 0, 16, width, 16);
                bar.lx = 451;
                bar.ly = 462;
                oEngine->DrawSprite(bar);
            }
        }
    }
}

// Runs after DrawBottomStuff in RunPass, otherwise the border would cover the score.
void frmKelvo::DrawText() {
    const FontChange statusFont{.transparent = true, .face = "Verdana", .size = 8, .bold = true};
    SetFont(statusFont);
    textWork_.clear();
    numtext::AppendPadded(textWork_, g.lngScore, 10);
    oEngine->PlotText(textWork_, 558, 462, kWhite);

    SetFont(statusFont);
    textWork_.clear();
    numtext::AppendInt(textWork_, oEngine->FPS());
    oEngine->PlotText(textWork_, 5, 0, kWhite);
}

}  // namespace kelvo

// The player's ship: movement in its band, the cross-hair lines, drawing and
// the image that follows the weapon.
#include "base/Color.h"
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// The band the ship may fly in, above the status bar.
constexpr int32_t kBandRight = kScreenWidth, kBandTop = 360, kBandBottom = kStatusBarTop;
constexpr int32_t kStep = 10;

}  // namespace

void frmKelvo::CheckKeysDuringGame() {
    GeSprite& ship = Player();
    // Each key on its own, with its clamp in between, so opposite keys cancel
    // except next to an edge.
    if (oInput->GetKeyState(dik::LEFT)) {
        ship.lx = Lng(ship.lx) - kStep;
        if (ship.lx < 0) ship.lx = 0;
    }
    if (oInput->GetKeyState(dik::RIGHT)) {
        ship.lx = Lng(ship.lx) + kStep;
        if (ship.lx > kBandRight - ship.lWidth) ship.lx = kBandRight - Lng(ship.lWidth);
    }
    if (oInput->GetKeyState(dik::UP)) {
        ship.ly = Lng(ship.ly) - kStep;
        if (ship.ly <= kBandTop) ship.ly = kBandTop;
    }
    if (oInput->GetKeyState(dik::DOWN)) {
        ship.ly = Lng(ship.ly) + kStep;
        if (ship.ly >= kBandBottom - ship.lHeight) ship.ly = kBandBottom - Lng(ship.lHeight);
    }
    if (oInput->GetKeyState(dik::RETURN) && !blnPaused) {
        // The gate keeps the Return that just left the pause from opening it
        // again at once.
        const float sinceLastChange = Timer() - g.sngPauseStart;
        if (static_cast<double>(sinceLastChange) > 0.4) {
            blnPaused = true;
            g.sngPauseStart = Timer();
            g.sngMenuKeyTime = Timer();
            g.intMenuItem = 1;
            g.intMenuPage = 1;
        }
    }
}

void frmKelvo::DrawMyShipGridLines() {
    const GeSprite& ship = Player();
    const int16_t cx = NearestI16(ship.lWidth / 2.0 + ship.lx, "ship centre x");
    const int16_t cy = NearestI16(ship.lHeight / 2.0 + ship.ly, "ship centre y");
    Surface& back = BackBuffer();
    back.SetForeColor(Rgb(0, 10, 0));
    back.DrawLine(0, cy, kScreenWidth, cy);
    back.DrawLine(cx, 0, cx, kScreenHeight);
}

void frmKelvo::DrawMyShip() {
    GeSprite& ship = Player();
    // 16-bit arithmetic, as the image number is: a wild number fails.
    ship.lOffsetX = (Int(g.intPlayerImage) - 1) * 60;
    ship.lWidth = g.intPlayerWidth;
    ship.lHeight = g.intPlayerHeight;
    oEngine->DrawSprite(ship);
}

void frmKelvo::SetPlayerImage(int16_t Num) {
    g.intPlayerImage = Num;
    if (Num == 1 || Num == 2) {
        g.intPlayerWidth = 48;
        g.intPlayerHeight = 30;
    } else if (Num == 3) {
        g.intPlayerWidth = 48;
        g.intPlayerHeight = 33;
    }
}

}  // namespace kelvo

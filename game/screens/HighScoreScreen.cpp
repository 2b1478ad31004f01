// The high-score screen and the click explosion it shares with the start
// screen.
#include "game/frmKelvo.h"
#include "game/screens/NumberText.h"
#include "game/screens/ScreenDraw.h"
#include "platform/Numeric.h"

namespace kelvo {

void frmKelvo::DrawHighScore() {
    // Kept between frames so writing the table allocates nothing.
    static std::string number;
    Surface& back = screen::BackBuffer(*oEngine);

    back.SetFontTransparency(true);
    oFont.bold = true;
    oFont.size = 20;
    oFont.face = "Verdana";
    SelectFont();

    for (int32_t i = 1; i <= 10; ++i) {
        const int32_t y = 40 * i - 20;
        const tHighScore& row = g.HighScores(i);
        oFont.size = 12;
        SelectFont();
        // Equal scores share the rank of the first of them.
        if (i == 1 || row.Score < g.HighScores(i - 1).Score) {
            number.clear();
            numtext::AppendInt(number, i);
            oEngine->PlotText(number, 60, y, screen::kWhite);
        }
        oFont.size = 20;
        SelectFont();
        number.clear();
        numtext::AppendInt(number, row.Score);
        oEngine->PlotText(number, 100, y, screen::kWhite);
        oEngine->PlotText(row.Name, 300, y, screen::kWhite);
        // Outlined in the white the texts left; the ten frames touch.
        back.SetFillStyle(1);
        back.DrawBox(50, 40 * i - 25, 590, 40 * i + 15);
    }

    oInput->UpdateMouse();
    const int32_t x = oInput->GetMouseX(), y = oInput->GetMouseY();
    const bool over = x >= 221 && x <= 419 && y >= 421 && y <= 469;
    GeSprite& button = WorkSprite("BackButton", 0, over ? 50 : 0, 200, 50);
    button.lx = 220;
    button.ly = 420;
    oEngine->DrawSprite(button);
}

void frmKelvo::CheckKeysHighScoreScreen() {
    if (!platform.mouse.AsyncButton(MouseButton::Left)) return;
    const float sinceClick = Timer() - g.sngClickTime;
    if (!(sinceClick > 0.2)) return;
    g.sngClickTime = Timer();
    oInput->UpdateMouse();
    const int32_t x = oInput->GetMouseX(), y = oInput->GetMouseY();
    if (x > 220 && x < 420 && y > 420 && y < 470) {
        blnHighScoreScreen = false;
        PlayWave(pathBigExplosion_);
    }
    ClickExplosion(x, y);
}

void frmKelvo::ClickExplosion(int32_t x, int32_t y) {
    // At most 20 on these screens: the oldest makes room for the newest.
    const int32_t n = g.lngBigExplosionCount;
    if (n == 20) {
        for (int32_t i = 2; i <= 20; ++i) g.BigExplosions(i - 1) = g.BigExplosions(i);
    } else {
        g.lngBigExplosionCount = Add32(n, 1, "explosion count");
        g.BigExplosions.Resize(g.lngBigExplosionCount);
    }
    tExplosion& e = g.BigExplosions(g.lngBigExplosionCount);
    e.intX = CheckedCast<int16_t>(int64_t{x} - 16, "explosion x");
    e.intY = CheckedCast<int16_t>(int64_t{y} - 16, "explosion y");
    e.intFrame = 1;
    PlayWave(pathBigExplosion_);
}

}  // namespace kelvo

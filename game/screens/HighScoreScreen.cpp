// The high-score screen, and the button, the click gate and the click
// explosion it shares with the start screen. A click on a row, or the digit
// of its rank (1 to 9; the tenth by a click only, since 0 is the desktop's
// mute key), also asks to see the row's run.
#include <iterator>

#include "base/Numeric.h"
#include "game/Colours.h"
#include "game/Explosions.h"
#include "game/HighScoreTable.h"
#include "game/NumberText.h"
#include "game/ScoreRuns.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// The back button's picture (420 to 469); the highlight and the click share it.
bool OnBackButton(int32_t x, int32_t y) { return x > 220 && x < 420 && y > 420 && y < 470; }
constexpr int32_t kBackMiddleY = 445;
static_assert(std::size(kRunRankKeys) == 9, "frmKelvo::rankKeysDown_ holds a flag a rank key");

// The row whose frame holds the point (its right and bottom lines are the
// next row's), or 0.
int32_t RowAt(int32_t x, int32_t y) {
    if (x < 50 || x >= 590) return 0;
    for (int32_t i = 1; i <= 10; ++i) {
        if (y >= 40 * i - 25 && y < 40 * i + 15) return i;
    }
    return 0;
}

}  // namespace

void frmKelvo::DrawHighScore() {
    Surface& back = BackBuffer();

    SetFont({.transparent = true, .face = "Verdana", .size = 20, .bold = true});

    for (int32_t i = 1; i <= 10; ++i) {
        const int32_t y = 40 * i - 20;
        const tHighScore& row = g.HighScores(i);
        SetFont({.size = 12});
        // Equal scores share the rank of the first of them.
        if (i == 1 || row.Score < g.HighScores(i - 1).Score) {
            textWork_.clear();
            numtext::AppendInt(textWork_, i);
            oEngine->PlotText(textWork_, 60, y, colours::kWhite);
        }
        SetFont({.size = 20});
        textWork_.clear();
        numtext::AppendInt(textWork_, row.Score);
        oEngine->PlotText(textWork_, 100, y, colours::kWhite);
        oEngine->PlotText(row.Name, kNameLeft, y, colours::kWhite, kNameRight);
        // Outlined in the white the texts left; the ten frames touch.
        back.SetFillStyle(1);
        back.DrawBox(50, 40 * i - 25, 590, 40 * i + 15);
    }

    DrawScreenButton("BackButton", OnBackButton);
}

void frmKelvo::DrawScreenButton(std::string_view surface, bool (*underPointer)(int32_t x, int32_t y)) {
    oInput->UpdateMouse();
    const bool lit = underPointer(oInput->GetMouseX(), oInput->GetMouseY());
    GeSprite& button = WorkSprite(surface, 0, lit ? 50 : 0, 200, 50);
    button.lx = 220;
    button.ly = 420;
    oEngine->DrawSprite(button);
}

void frmKelvo::CheckKeysHighScoreScreen() {
    // A digit asks once as it goes down; it is read from the pass's snapshot,
    // so the platform sees no call it did not see before.
    int32_t rankKey = 0;
    for (size_t k = 0; k < std::size(kRunRankKeys); ++k) {
        const bool down = oInput->GetKeyState(kRunRankKeys[k]);
        if (down && !rankKeysDown_[k] && rankKey == 0) rankKey = static_cast<int32_t>(k) + 1;
        rankKeysDown_[k] = down;
    }
    const std::optional<Click> click = TakeClick();
    if (click) {
        if (OnBackButton(click->x, click->y)) {
            blnHighScoreScreen = false;
            PlayWave(pathBigExplosion_);
        }
        ClickExplosion(click->x, click->y);
    } else if (oInput->PadPressed(pad::EAST) || oInput->PadPressed(pad::NORTH)) {
        // A controller's east or north button is a click on the back button.
        blnHighScoreScreen = false;
        PlayWave(pathBigExplosion_);
        ClickExplosion(kButtonMiddleX, kBackMiddleY);
    }
    // A screen being left shows no run.
    const int32_t row = click ? RowAt(click->x, click->y) : 0;
    const int32_t rank = row != 0 ? row : rankKey;
    if (rank != 0 && blnHighScoreScreen && scoreRuns) scoreRuns->Watch(rank);
}

std::optional<frmKelvo::Click> frmKelvo::TakeClick() {
    if (!platform.mouse.AsyncButton(MouseButton::Left)) return std::nullopt;
    const float sinceClick = Timer() - g.sngClickTime;
    if (!(sinceClick > 0.2)) return std::nullopt;
    g.sngClickTime = Timer();
    oInput->UpdateMouse();
    return Click{oInput->GetMouseX(), oInput->GetMouseY()};
}

void frmKelvo::ClickExplosion(int32_t x, int32_t y) {
    // At most 20 on these screens: the oldest makes room for the newest,
    // which then takes the last entry as it stands.
    if (g.lngBigExplosionCount == 20) {
        for (int32_t i = 2; i <= 20; ++i) g.BigExplosions(i - 1) = g.BigExplosions(i);
        g.lngBigExplosionCount = 19;
    }
    AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, Sub16(x, 16, "explosion x"), Sub16(y, 16, "explosion y"));
    PlayWave(pathBigExplosion_);
}

}  // namespace kelvo

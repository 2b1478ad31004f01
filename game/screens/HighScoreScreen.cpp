// The high-score screen, and the button, the click gate and the click
// explosion it shares with the start screen. A click on a row, or the digit
// of its rank (0 for the tenth), also asks to see the row's run.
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

// The row whose frame holds the point (its right and bottom lines are the
// next row's), or 0.
int32_t RowAt(int32_t x, int32_t y) {
    if (x < 50 || x >= 590) return 0;
    for (int32_t i = 1; i <= 10; ++i) {
        if (y >= 40 * i - 25 && y < 40 * i + 15) return i;
    }
    return 0;
}

// The rank each digit key asks for: 1 to 9, and 0 for the tenth.
constexpr int32_t kRankKeys[10] = {dik::KEY_1, dik::KEY_2, dik::KEY_3, dik::KEY_4, dik::KEY_5,
                                   dik::KEY_6, dik::KEY_7, dik::KEY_8, dik::KEY_9, dik::KEY_0};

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
    for (int32_t k = 0; k < 10; ++k) {
        const bool down = oInput->GetKeyState(kRankKeys[k]);
        if (down && !rankKeysDown_[static_cast<size_t>(k)] && rankKey == 0) rankKey = k + 1;
        rankKeysDown_[static_cast<size_t>(k)] = down;
    }
    const std::optional<Click> click = TakeClick();
    if (click) {
        if (OnBackButton(click->x, click->y)) {
            blnHighScoreScreen = false;
            PlayWave(pathBigExplosion_);
        }
        ClickExplosion(click->x, click->y);
    }
    const int32_t rank = click && RowAt(click->x, click->y) != 0 ? RowAt(click->x, click->y) : rankKey;
    if (rank != 0 && scoreRuns) scoreRuns->Watch(rank);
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
    AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, CheckedCast<int16_t>(int64_t{x} - 16, "explosion x"),
                    CheckedCast<int16_t>(int64_t{y} - 16, "explosion y"));
    PlayWave(pathBigExplosion_);
}

}  // namespace kelvo

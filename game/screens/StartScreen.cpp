// The start screen and the mouse pointer; a controller's buttons stand in
// for the mouse's.
#include <cmath>

#include "base/Numeric.h"
#include "game/Colours.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

const std::string kRightClick = "Right Click to Begin the game";

// The button's active area lies 20 pixels above its picture (420 to 469);
// the highlight and the click share it.
bool OnHighScoreButton(int32_t x, int32_t y) { return x >= 221 && x <= 419 && y >= 401 && y <= 449; }
constexpr int32_t kButtonMiddleY = 425;

}  // namespace

void frmKelvo::DrawStartScreen() {
    DrawScreenButton("HighScoreButton", OnHighScoreButton);

    SetFont({.transparent = true, .face = "Verdana", .size = 20, .bold = true});
    oEngine->PlotText(kRightClick, 100, 200, colours::kWhite);
}

void frmKelvo::CheckKeysStartScreen() {
    if (const std::optional<Click> click = TakeClick()) {
        if (OnHighScoreButton(click->x, click->y)) {
            blnHighScoreScreen = true;
            PlayWave(pathBigExplosion_);
        }
        ClickExplosion(click->x, click->y);
        // A left click taken takes the pass; the right button waits.
        return;
    }
    if (platform.mouse.AsyncButton(MouseButton::Right)) {
        blnGameStarted = true;
        return;
    }
    // A controller: the south button or Start plays, the north one is a
    // click on the high-score button.
    if (oInput->PadPressed(pad::SOUTH) || oInput->PadPressed(pad::START)) {
        blnGameStarted = true;
    } else if (oInput->PadPressed(pad::NORTH)) {
        blnHighScoreScreen = true;
        PlayWave(pathBigExplosion_);
        ClickExplosion(kButtonMiddleX, kButtonMiddleY);
    }
}

void frmKelvo::DrawPointer() {
    const int32_t k = NearestI32(std::floor(g.sngPointerFrame - 1.0f), "pointer frame");
    GeSprite& pointer = WorkSprite("Pointer", 27 * Lng(k), 0, 27, 46);
    // Climbs by 0.1 from 1 to just below 9, then starts again: 81 passes,
    // eight pictures; the ninth picture of the sheet is never reached.
    const double v = static_cast<double>(g.sngPointerFrame) + 0.1;
    g.sngPointerFrame = v > 9 ? 1.0f : static_cast<float>(v);
    oInput->UpdateMouse();
    pointer.lx = oInput->GetMouseX() - 4;
    pointer.ly = oInput->GetMouseY() - 4;
    oEngine->DrawSprite(pointer);
}

}  // namespace kelvo

// The game-over screen: explosions at random places, four a second from the
// screen's own first frame, and Return back to the start screen.
#include "base/Numeric.h"
#include "game/Colours.h"
#include "game/Explosions.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {
const std::string kPressReturn = "Press Return To Go To The Main Menu", kGameOver = "Game Over";
}

void frmKelvo::CheckKeysGameOver() {
    if (!oInput->GetKeyState(dik::RETURN)) return;
    // Locked for five seconds after a name entry, so the Return that
    // confirmed the name cannot also leave this screen.
    const float sinceEntry = Timer() - g.sngGameOverTime;
    if (!(sinceEntry > 5)) return;
    blnGameOver = false;
    blnGameStarted = false;
    sngGameOverStart = 0;
    InitGameVals();
}

void frmKelvo::DrawGameOver() {
    // The pass in which Return leaves this screen still draws it. Taking the
    // start time or adding an explosion then would leave a stale start for
    // the next game over (its explosions would all go off at once) and an
    // explosion in the new game's list, so both wait for the screen itself.
    const bool shown = blnGameOver;
    if (shown && sngGameOverStart == 0) sngGameOverStart = Timer();

    const int32_t n = g.lngBigExplosionCount;
    const float elapsed = Timer() - sngGameOverStart;
    if (shown && n <= 200 && elapsed > n / 4.0) {
        const float r = Rnd();
        const float s = Rnd();
        AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, NearestI16(r * 615.0f, "explosion x"),
                        NearestI16(s * 395.0f, "explosion y"));
        PlayWave(pathBigExplosion_);
    }

    if (g.lngBigExplosionCount > 20) {
        SetFont({.size = 20, .bold = false, .underline = true});
        oEngine->PlotText(kPressReturn, 50, 400, colours::kWhite);
    }
    // The face is whichever the previous screen left: Verdana after play,
    // Courier New after a name entry.
    SetFont({.size = 30, .bold = true, .underline = false});
    oEngine->PlotText(kGameOver, 200, 200, colours::kWhite);
}

}  // namespace kelvo

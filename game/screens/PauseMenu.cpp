// The pause and options menu: two pages of three lines, the game delay and
// its step, and the clock marks carried forward while the game stands still.
#include <cmath>
#include <iterator>
#include <memory>

#include "base/Numeric.h"
#include "game/Colours.h"
#include "game/NumberText.h"
#include "game/frmKelvo.h"

namespace kelvo {

using colours::kCyan;
using colours::kWhite;
using colours::kYellow;

namespace {

constexpr double kArrowGate = 0.1;
constexpr double kReturnGate = 0.4;

// The line Up and Down lead to from lines 1 to 3; both pages wrap the same way.
constexpr int16_t kLineUp[4] = {0, 3, 1, 2};
constexpr int16_t kLineDown[4] = {0, 2, 3, 1};

// The texts, made once: a paused frame allocates nothing.
const std::string kKelvo = "Kelvo", kOptions = "Options", kExitGame = "Exit Game", kReturnToGame = "Return To Game",
                  kGameDelay = "Game Delay", kMainMenu = "Main Menu",
                  kChangeBy = "Change by: (1) .001, (2) .01, (3) .1, (4) 1, (5) 10";

// The pause menu's discs: radial gradients, the smaller discs, brighter,
// over the larger ones, in the corners of the frame.
constexpr int32_t kDiscRadius = 50;
struct Disc {
    int32_t x, y;
    bool red, green, blue;
};
constexpr Disc kDiscs[] = {{101, 101, false, false, true},
                           {539, 101, true, false, false},
                           {101, 359, false, true, false},
                           {539, 359, true, false, true}};

uint32_t DiscColour(const Disc& d, int32_t r) {
    const uint32_t c = static_cast<uint32_t>(NearestI32((50 - r) * 255 / 100.0, "menu disc"));
    return Rgb(d.red ? c : 0, d.green ? c : 0, d.blue ? c : 0);
}

// No disc has a white pixel (no channel reaches half): what the copy leaves out.
constexpr uint16_t kNoDisc = 0xFFFF;

// The 200 circles of the four discs drawn once, the discs one under another,
// every pixel no circle covers kNoDisc.
std::unique_ptr<Surface> DrawDiscs() {
    constexpr int32_t side = 2 * kDiscRadius;
    auto s = std::make_unique<Surface>(side, side * static_cast<int32_t>(std::size(kDiscs)));
    s->BltColorFill(Rect{0, 0, s->Width(), s->Height()}, kNoDisc);
    s->SetColorKey(kNoDisc);
    s->SetFillStyle(0);
    for (int32_t r = kDiscRadius; r >= 1; --r) {
        for (size_t k = 0; k < std::size(kDiscs); ++k) {
            const uint32_t colour = DiscColour(kDiscs[k], r);
            s->SetForeColor(colour);
            s->SetFillColor(colour);
            s->DrawCircle(kDiscRadius, kDiscRadius + side * static_cast<int32_t>(k), r);
        }
    }
    return s;
}

// Rounded to three decimal places, halves to even, so repeated steps of 0.1
// or 0.01 do not drift away from the decimal the player sees.
float RoundTo3(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 1000.0) / 1000.0); }

}  // namespace

void frmKelvo::CheckKeysPaused() {
    // The step keys only choose a step and never reset the gate; they are
    // gated on the mark as the call found it, so a step pressed together
    // with an arrow still takes effect in that frame.
    const float markAtStart = g.sngMenuKeyTime;
    auto passes = [&](int32_t key, double gate) {
        if (!oInput->GetKeyState(key)) return false;
        const float elapsed = Timer() - g.sngMenuKeyTime;
        return elapsed > gate;
    };
    auto stepKey = [&](int32_t key) {
        if (!oInput->GetKeyState(key)) return false;
        const float elapsed = Timer() - markAtStart;
        return elapsed > kArrowGate;
    };
    auto accept = [&] { g.sngMenuKeyTime = Timer(); };
    auto leavePause = [&] {
        blnPaused = false;
        g.sngPauseStart = Timer();
        g.sngMenuKeyTime = Timer();
    };

    const int16_t page = g.intMenuPage;
    const int16_t line = g.intMenuItem;
    if ((page != 1 && page != 2) || line < 1 || line > 3) return;

    if (passes(dik::UP, kArrowGate)) {
        g.intMenuItem = kLineUp[line];
        accept();
    }
    if (passes(dik::DOWN, kArrowGate)) {
        g.intMenuItem = kLineDown[line];
        accept();
    }

    if (page == 1) {
        if (!passes(dik::RETURN, kReturnGate)) return;
        switch (line) {
            case 1:
                g.intMenuPage = 2;
                g.intMenuItem = 1;
                accept();
                break;
            case 2:
                // "Exit Game": nothing more is drawn and nothing is saved.
                throw EndProgram(kExitEnded);
            default: leavePause(); break;
        }
        return;
    }

    if (line == 1) {
        if (passes(dik::RIGHT, kArrowGate)) {
            g.sngGameDelay = RoundTo3(g.sngDelayStep + g.sngGameDelay);
            accept();
        }
        if (passes(dik::LEFT, kArrowGate)) {
            g.sngGameDelay = RoundTo3(g.sngGameDelay - g.sngDelayStep);
            accept();
        }
        if (stepKey(dik::KEY_1)) g.sngDelayStep = 0.001f;
        if (stepKey(dik::KEY_2)) g.sngDelayStep = 0.01f;
        if (stepKey(dik::KEY_3)) g.sngDelayStep = 0.1f;
        if (stepKey(dik::KEY_4)) g.sngDelayStep = 1.0f;
        if (stepKey(dik::KEY_5)) g.sngDelayStep = 10.0f;
        if (g.sngGameDelay < 0) g.sngGameDelay = 0;
        return;
    }

    if (!passes(dik::RETURN, kReturnGate)) return;
    if (line == 2) {
        // "Main Menu" is the pause page, not the start screen.
        g.intMenuPage = 1;
        g.intMenuItem = 1;
        accept();
    } else {
        leavePause();
    }
}

void frmKelvo::DrawMenu() {
    Surface& back = BackBuffer();

    back.SetForeColor(Rgb(255, 255, 255));
    back.SetFillStyle(1);
    back.SetFillColor(Rgb(0, 0, 0));
    back.DrawBox(50, 50, 590, 410);

    // The discs never change: drawn once, copied since, and the surface left
    // with the colours and fill style of their last circle.
    if (!menuDiscs_) menuDiscs_ = DrawDiscs();
    constexpr int32_t side = 2 * kDiscRadius;
    for (size_t k = 0; k < std::size(kDiscs); ++k) {
        const Disc& d = kDiscs[k];
        const int32_t top = side * static_cast<int32_t>(k);
        back.BltKeyed(Rect{d.x - kDiscRadius, d.y - kDiscRadius, d.x + kDiscRadius, d.y + kDiscRadius}, *menuDiscs_,
                      Rect{0, top, side, top + side});
    }
    const uint32_t last = DiscColour(kDiscs[std::size(kDiscs) - 1], 1);
    back.SetFillStyle(0);
    back.SetForeColor(last);
    back.SetFillColor(last);

    const int16_t page = g.intMenuPage;
    if (page != 1 && page != 2) return;

    SetFont({.transparent = false, .face = "Arial", .size = 40, .bold = true, .underline = true});
    if (page == 1) {
        oEngine->PlotText(kKelvo, 240, 51, kYellow);
    } else {
        oEngine->PlotText(kOptions, 230, 51, kYellow);
    }

    SetFont({.transparent = true, .face = "Verdana", .size = 20, .bold = true, .underline = false});

    const int16_t item = g.intMenuItem;
    if (item < 1 || item > 3) return;
    auto colour = [&](int16_t line) { return line == item ? kCyan : kWhite; };

    if (page == 1) {
        oEngine->PlotText(kOptions, 265, 160, colour(1));
        oEngine->PlotText(kExitGame, 245, 230, colour(2));
        oEngine->PlotText(kReturnToGame, 200, 300, colour(3));
        return;
    }

    if (item == 1) {
        textWork_.clear();
        textWork_ += "Game Delay: ";
        numtext::AppendShortest(textWork_, g.sngGameDelay);
        textWork_ += " +/- ";
        numtext::AppendShortest(textWork_, g.sngDelayStep);
        oEngine->PlotText(textWork_, 62, 160, kCyan);
        SetFont({.face = "Verdana", .size = 10});
        oEngine->PlotText(kChangeBy, 150, 190, kCyan);
        SetFont({.face = "Verdana", .size = 20});
    } else {
        oEngine->PlotText(kGameDelay, 220, 160, kWhite);
    }
    oEngine->PlotText(kMainMenu, 230, 230, colour(2));
    oEngine->PlotText(kReturnToGame, 200, 300, colour(3));
}

void frmKelvo::ResetStartTimes() {
    const float now = Timer();
    const float d = now - g.sngPauseStart;
    for (int32_t i = 1; i <= g.Enemies.UBound(); ++i) {
        tEnemy& e = g.Enemies(i);
        e.sngLookTime += d;
        e.sngAnimTime += d;
        e.sngShotTime += d;
    }
    g.sngSpecialStart += d;
    oEngine->lTimer = Lng(oEngine->lTimer) + NearestI32(d * 1000.0f, "frame-rate window");
    g.sngPauseStart = now;
}

}  // namespace kelvo

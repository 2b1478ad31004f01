// The shell: the start-up question, the set-up, the main loop with its five
// screens, the key dispatch, the frame pacing and the shutdown routine.
#include "game/frmKelvo.h"

#include <cstring>

#include "base/Numeric.h"
#include "base/ScreenSize.h"

namespace kelvo {

frmKelvo::frmKelvo(Platform& p)
    : platform(p),
      sound(p),
      pathShotFolder_(p.programFolder + "/"),
      pathEShot_(p.programFolder + "/EShot.wav"),
      pathSmallExplosion_(p.programFolder + "/SmallExplosion.wav"),
      pathBigExplosion_(p.programFolder + "/BigExplosion.wav"),
      pathHighScores_(p.highScoresFile),
      workSprite_(std::make_shared<GeSprite>()) {}

frmKelvo::~frmKelvo() = default;

void frmKelvo::Run() {
    Answered(platform.messageBox.AskYesNoCancel(kQuestionTitle, kQuestionText));
    MainLoop();
}

void frmKelvo::Answered(Answer answer) {
    if (answer == Answer::Cancel) throw EndProgram(kExitEnded);
    blnGameStarted = answer == Answer::No;
    sound.InitSound();
    LoadWaves();
    oEngine = std::make_unique<Ge2DEngine>(platform);
    oInput = std::make_unique<GeInput>(platform);
}

void frmKelvo::SetUp() {
    if (!oEngine) oEngine = std::make_unique<Ge2DEngine>(platform);
    if (!oInput) oInput = std::make_unique<GeInput>(platform);
    if (!oEngine->Init(kScreenWidth, kScreenHeight, 16, true)) {
        throw EndProgram(kExitFailed, "cannot take the display at 640 x 480 in 16-bit colour");
    }
    // Before the mouse is acquired, so a game that opens in play never takes
    // the pointer of a window.
    oInput->SetMouseInUse(!blnGameStarted);
    if (!oInput->Init()) {
        oEngine->Done();
        throw EndProgram(kExitFailed, "cannot acquire the keyboard and the mouse");
    }
    LoadSurfaces();
    InitGameVals();
    blnRunning = true;
    // Seeded only now, so the first game after every start looks the same.
    const float t = Timer();
    uint32_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    platform.random.Seed(bits);
    oEngine->InitFPS();
}

void frmKelvo::MainLoop() {
    BeginLoop();
    for (;;) LoopPass();
}

void frmKelvo::BeginLoop() {
    try {
        SetUp();
    } catch (const GameFailure& failure) {
        Failed(failure);
    }
}

void frmKelvo::LoopPass() {
    if (!blnRunning) ErrorHandler();
    try {
        RunPass();
        if (!platform.display.PumpEvents()) throw EndProgram(kExitEnded);
    } catch (const GameFailure& failure) {
        Failed(failure);
    }
}

void frmKelvo::Failed(const GameFailure& failure) {
    // The message also tells ErrorHandler that this is a failure, so an
    // empty one must not end the program as a success.
    failure_ = *failure.what() != '\0' ? failure.what() : "a failure without a description";
    ErrorHandler();
}

void frmKelvo::RunPass() {
    // Only the start and high-score screens read the mouse.
    oInput->SetMouseInUse(!blnGameStarted);
    oInput->CheckAllKeys();
    // The screen is chosen once; a handler that changes a flag changes the
    // screen from the next pass on.
    if (!blnGameStarted) {
        const bool highScores = blnHighScoreScreen;
        oEngine->Clear(0);
        CheckKeys();
        DrawExplosions();
        if (highScores) {
            DrawHighScore();
        } else {
            DrawStartScreen();
        }
        DrawPointer();
        oEngine->Flip();
    } else if (blnPaused) {
        oEngine->Clear(0);
        CheckKeys();
        DrawMenu();
        ResetStartTimes();
        oEngine->Flip();
    } else if (blnInputHighScore) {
        oEngine->Clear(0);
        CheckKeys();
        DrawInputHighScore();
        oEngine->Flip();
    } else if (blnGameOver) {
        oEngine->Clear(0);
        CheckKeys();
        DrawExplosions();
        DrawGameOver();
        oEngine->Flip();
    } else {
        CheckNewLevel();
        CheckFire();
        CheckKeys();
        CheckReload();
        oEngine->Clear(0);
        MoveAndDrawStars();
        DrawMyShipGridLines();
        DoSpecial();
        DrawEnemies();
        DrawPlayerBullets();
        DrawPowerUp();
        DrawMyShip();
        DrawEnemyBullets();
        DrawExplosions();
        DrawBottomStuff();
        DrawText();
        oEngine->Flip();
        CheckDelay();
    }
}

void frmKelvo::CheckKeys() {
    if (oInput->GetKeyState(dik::ESCAPE)) blnRunning = false;
    if (!blnGameStarted) {
        if (blnHighScoreScreen) {
            CheckKeysHighScoreScreen();
        } else {
            CheckKeysStartScreen();
        }
    } else if (blnPaused) {
        CheckKeysPaused();
    } else if (blnInputHighScore) {
        CheckKeysInputHighScore();
    } else if (blnGameOver) {
        CheckKeysGameOver();
    } else {
        CheckKeysDuringGame();
    }
}

void frmKelvo::ErrorHandler() {
    // Every step runs even if an earlier one fails.
    static const char* const kSurfaces[] = {"MyShip", "Border", "StatusBars", "SExplosion", "EBullets", "BExplosion"};
    for (const char* name : kSurfaces) {
        try {
            if (oEngine) oEngine->KillSurface(name);
        } catch (...) {}
    }
    try {
        if (oEngine) oEngine->Done();
    } catch (...) {}
    try {
        if (oInput) oInput->Done();
    } catch (...) {}
    throw EndProgram(failure_.empty() ? kExitEnded : kExitFailed, failure_);
}

void frmKelvo::CheckDelay() { platform.clock.Sleep(NearestI32(g.sngGameDelay, "game delay")); }

GeSprite& frmKelvo::Player() {
    if (!oPlayer) oPlayer = std::make_shared<GeSprite>();
    return *oPlayer;
}

Surface& frmKelvo::BackBuffer() {
    if (!oEngine || !oEngine->oBackBuffer) throw GameFailure("drawing without a display");
    return *oEngine->oBackBuffer;
}

void frmKelvo::SetFont(const FontChange& change) {
    Surface& back = BackBuffer();
    if (change.transparent) back.SetFontTransparency(*change.transparent);
    if (change.face) oFont.face = change.face;
    if (change.size) oFont.size = *change.size;
    if (change.bold) oFont.bold = *change.bold;
    if (change.underline) oFont.underline = *change.underline;
    back.SetFont(oFont);
}

GeSprite& frmKelvo::WorkSprite(std::string_view surface, int32_t sourceLeft, int32_t sourceTop, int32_t sourceWidth,
                               int32_t sourceHeight) {
    Ge2DEngine::CreateSpriteInto(*workSprite_, surface, sourceLeft, sourceTop, sourceWidth, sourceHeight);
    oSprite = workSprite_;
    return *workSprite_;
}

}  // namespace kelvo

// The game object: the shell (start-up, the main loop, the key dispatch, the
// frame pacing and the shutdown) and, spread over the folders of game/, every
// game procedure, working on the shared variables in `g`.
//
// The per-pass procedures are virtual so that a test can record the order in
// which the loop calls them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ge2DEngine.h"
#include "engine/GeInput.h"
#include "game/GeGlobal.h"
#include "game/SpriteCollection.h"
#include "media/Font.h"
#include "platform/Platform.h"
#include "sound/SoundModule.h"

namespace kelvo {

class ScoreRuns;

class frmKelvo {
public:
    static constexpr const char* kQuestionTitle = "Kelvo";
    static constexpr const char* kQuestionText =
        "Start with beginning screen?  If the game doesn't run with the beginning screen, run it without it.  "
        "I'll fix the problems later, but for now you can only see the high score if you can use the beginning "
        "screen.";
    explicit frmKelvo(Platform& platform);
    virtual ~frmKelvo();

    // The window's load handler: the question, sound, engine, input and the
    // main loop. Ends only by throwing EndProgram.
    void Run();
    // The load handler from the answer on, for a host that asks the question
    // itself and then drives the loop pass by pass (the browser, which must
    // get control back after every frame): Answered, BeginLoop, then
    // LoopPass once a frame until it throws EndProgram. Run is exactly these
    // in a row.
    void Answered(Answer answer);

    // --- shell (game/frmKelvo.cpp) ---
    [[noreturn]] void MainLoop();
    // The loop's set-up under its error trap.
    void BeginLoop();
    // One turn of the loop under its error trap: the pass and the message
    // pump, or, once blnRunning is false, the shutdown.
    void LoopPass();
    // One pass of the loop, without the message pump.
    virtual void RunPass();
    virtual void CheckKeys();
    // Shuts down and ends the program (throws EndProgram).
    [[noreturn]] void ErrorHandler();
    virtual void CheckDelay();
    // The set-up of MainLoop up to the loop itself, for tests that then step
    // passes: display, input, surfaces, the first game, the seed, InitFPS.
    void SetUp();

    // --- assets and high scores (game/levels/Assets.cpp, game/screens/HighScoreFile.cpp) ---
    virtual void LoadSurfaces();
    virtual void LoadHighScores();
    // Puts entry into the table as its file holds it now and writes it
    // (game/HighScoreTable.h); the table in memory becomes that table.
    virtual void SaveHighScores(const tHighScore& entry);

    // --- levels (game/levels/) ---
    virtual void InitGameVals();
    virtual void NewLevel(int32_t lngLevel);
    virtual void CheckNewLevel();

    // --- player (game/player/) ---
    virtual void CheckKeysDuringGame();
    virtual void DrawMyShipGridLines();
    virtual void DrawMyShip();
    virtual void SetPlayerImage(int16_t Num);
    virtual void CheckFire();
    virtual void CheckReload();
    virtual void DrawPlayerBullets();
    // Places the power-up, if the roll gives one, at enemy j's centre.
    virtual void AddRandomPowerUp(int32_t j);
    virtual void DrawPowerUp();
    virtual void BeginSpecial(int16_t Index, float sngSecondsLength);
    virtual void EndSpecial();
    virtual void DoSpecial();

    // --- enemies (game/enemies/) ---
    virtual void DrawEnemies();
    virtual void DrawEnemyBullets();
    virtual void DrawExplosions();

    // --- background and status (game/hud/) ---
    virtual void MoveAndDrawStars();
    virtual void DrawBottomStuff();
    virtual void DrawText();

    // --- screens (game/screens/) ---
    virtual void DrawStartScreen();
    virtual void CheckKeysStartScreen();
    virtual void DrawPointer();
    virtual void DrawHighScore();
    virtual void CheckKeysHighScoreScreen();
    // The click explosion of the start and high-score screens.
    virtual void ClickExplosion(int32_t x, int32_t y);
    virtual void DrawMenu();
    virtual void CheckKeysPaused();
    virtual void ResetStartTimes();
    // Shows the name entry from the next pass; the keys down now (fire, as
    // a rule) type nothing until they have been let go.
    void OpenNameEntry();
    virtual void CheckKeysInputHighScore();
    virtual void DrawInputHighScore();
    virtual void CheckKeysGameOver();
    virtual void DrawGameOver();
    // The rank a new entry of lngScore takes in the table, 1 to 11.
    int32_t RankSearch() const;
    // Whether a name can be typed: it fits its row on the high-score screen
    // and its line on the name entry.
    bool NameFits(const std::string& name) const;

    // --- state ---
    Platform& platform;
    GeGlobal g;
    std::unique_ptr<Ge2DEngine> oEngine;
    std::unique_ptr<GeInput> oInput;
    SoundModule sound;
    SpriteCollection cPlayerBullets;
    SpriteCollection cEnemyBullets;
    SpriteCollection cPowerUps;
    FontDesc oFont;
    std::shared_ptr<GeSprite> oPlayer;
    // The sprite the running procedure has just made.
    std::shared_ptr<GeSprite> oSprite;
    int32_t lngNextLevelTime = 0;
    bool blnLevelCleared = false;
    tEnemy NewEnemy;
    bool blnRunning = false;
    bool blnGameStarted = false;
    bool blnHighScoreScreen = false;
    bool blnPaused = false;
    bool blnInputHighScore = false;
    bool blnGameOver = false;
    float sngGameOverStart = 0;
    // Whoever keeps the runs of the scores (game/ScoreRuns.h); none by default.
    ScoreRuns* scoreRuns = nullptr;

protected:
    // The clock in seconds since midnight and the uniform generator.
    float Timer() const { return platform.clock.Timer(); }
    float Rnd() const { return platform.random.Next(); }
    // Plays a wave file of the program's folder; the paths are made once.
    void PlayWave(const std::string& path) { sound.PlaySound(path, false); }
    // Loads every wave the game plays (each weapon's shot and the three
    // others) as sound starts, so that a missing or damaged one fails
    // before a game begins and a game never needs the files again.
    void LoadWaves();
    // The wave a weapon's shot plays, beside the program.
    std::string ShotSoundPath(const std::string& strSound) const { return pathShotFolder_ + strSound + ".wav"; }
    // The end of a game: the name entry when the score reaches the tenth
    // high score, else the game-over screen.
    void EndTheGame();
    // The ship; it comes into being blank at its first use, so every
    // procedure can run before a game has made the real one.
    GeSprite& Player();
    // The back buffer every shape and text of a frame goes to.
    Surface& BackBuffer();
    // The parts of oFont a screen sets before it writes. What a change leaves
    // out stays as the previous screen left it: the game-over title keeps
    // whichever face came before it.
    struct FontChange {
        std::optional<bool> transparent{};  // the back buffer's font transparency
        const char* face = nullptr;
        std::optional<int> size{};
        std::optional<bool> bold{};
        std::optional<bool> underline{};
    };
    // Makes the change to oFont and selects it on the back buffer.
    void SetFont(const FontChange& change);
    // The button of the start and high-score screens, 200 x 50 at (220, 420):
    // the lower half of its picture while underPointer says the pointer is
    // on it.
    void DrawScreenButton(std::string_view surface, bool (*underPointer)(int32_t x, int32_t y));
    // A controller's press of that button sets its explosion off in the
    // middle of the button's active area, as a click there would.
    static constexpr int32_t kButtonMiddleX = 320;
    struct Click {
        int32_t x, y;
    };
    // A left click the start and high-score screens take: one more than 0.2
    // seconds after the last one taken. Marks its time and gives where the
    // pointer is.
    std::optional<Click> TakeClick();
    // The reusable work sprite: filled as a new sprite would be, showing that
    // rectangle of the surface, and made oSprite. Never add it to a
    // collection; bullets come from Spawn.
    GeSprite& WorkSprite(std::string_view surface, int32_t sourceLeft, int32_t sourceTop, int32_t sourceWidth,
                         int32_t sourceHeight);

    const std::string pathShotFolder_;  // folder + "/"
    const std::string pathEShot_, pathSmallExplosion_, pathBigExplosion_, pathHighScores_;
    // The buffer the texts that change (scores, ranks, the delay) are written
    // into, kept so that writing them allocates nothing.
    std::string textWork_;
    // The name keys (Backspace to Space, Return among them) that were down
    // when the name entry opened and have not been let go since.
    std::array<bool, dik::SPACE + 1> nameKeysHeld_{};
    // The digit keys of the ranks 1 to 9, as the high-score screen last saw
    // them.
    std::array<bool, 9> rankKeysDown_{};
    // A controller at the name entry: the letter it shows at the cursor
    // (-1: none yet), and when a held up or down steps again.
    int32_t padLetter_ = -1;
    float padRepeatAt_ = 0;
    // The controller's part of the name entry's keys.
    void CheckPadInputHighScore();

private:
    std::shared_ptr<GeSprite> workSprite_;
    // The pause menu's four discs, drawn once and copied on every menu frame.
    std::unique_ptr<Surface> menuDiscs_;
    // The player's shot sound path, remade only when the weapon's sound
    // changes, so a shot builds no string.
    std::string shotSoundName_, shotSoundPath_;
    // Keeps the failure's message and shuts down (throws EndProgram).
    [[noreturn]] void Failed(const GameFailure& failure);
    std::string failure_;
};

}  // namespace kelvo

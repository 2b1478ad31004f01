// The game-over screen: explosions four a second from its own first frame,
// the prompt after the 21st, and Return locked for five seconds after a name
// entry; and the whole road from a qualifying score to the start screen.
#include <gtest/gtest.h>

#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

class GameOverTest : public ::testing::Test {
protected:
    void Enter(int32_t explosions) {
        t.game.blnGameStarted = true;
        t.game.blnGameOver = true;
        t.game.g.lngBigExplosionCount = explosions;
        t.game.g.BigExplosions.Resize(explosions);
    }
    // The count after a frame drawn `later` seconds after the previous one.
    int32_t Frame(double later) {
        t.Advance(later);
        t.game.oEngine->Clear(0);
        t.game.DrawGameOver();
        return t.game.g.lngBigExplosionCount;
    }
    int PromptPixels() { return t.Lit({50, 400, 640, 440}); }
    test::ScreenGame t;
};

TEST_F(GameOverTest, ExplosionsFourASecondFromTheFirstFrame) {
    Enter(0);
    EXPECT_EQ(Frame(0), 0);  // the first frame only takes the time
    const float start = t.Now();
    int32_t count = 0;
    while (t.Now() - start < 5.2f) {
        const int32_t before = count;
        count = Frame(0.02);
        ASSERT_LE(count, before + 1) << "at most one per frame";
        if (count > before) {
            // The k-th goes off in the first frame more than (k - 1) / 4 seconds in.
            const float in = t.Now() - start;
            EXPECT_GT(in, (count - 1) / 4.0) << "explosion " << count;
            EXPECT_LT(in, (count - 1) / 4.0 + 0.03) << "explosion " << count;
            EXPECT_EQ(t.game.g.BigExplosions(count).intFrame, 1);
        }
    }
    EXPECT_EQ(count, 21);
    EXPECT_EQ(t.hp.audio.played.size(), 21u);
}

TEST_F(GameOverTest, ExplosionAtRandomPlaceRoundedHalfToEven) {
    Enter(0);
    Frame(0);
    t.hp.random.Queue({0.5f, 0.25f, 0.0f, 0.99999f});
    Frame(0.1);
    Frame(0.3);
    EXPECT_EQ(t.game.g.BigExplosions(1).intX, 308);  // 307.5
    EXPECT_EQ(t.game.g.BigExplosions(1).intY, 99);   // 98.75
    EXPECT_EQ(t.game.g.BigExplosions(2).intX, 0);
    EXPECT_EQ(t.game.g.BigExplosions(2).intY, 395);
}

TEST_F(GameOverTest, NoMoreThan201) {
    Enter(200);
    Frame(0);
    EXPECT_EQ(Frame(60), 201);
    EXPECT_EQ(Frame(60), 201);
}

TEST_F(GameOverTest, AfterAGameWithManyExplosionsNewOnesWaitTheirTurn) {
    // No name entry: the count of the game just played is kept.
    Enter(30);
    EXPECT_EQ(Frame(0), 30);
    EXPECT_EQ(Frame(7.4), 30);
    EXPECT_EQ(Frame(0.2), 31);
}

TEST_F(GameOverTest, PromptAfterTheTwentyFirst) {
    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    Enter(0);
    Frame(0);
    while (t.game.g.lngBigExplosionCount < 20) {
        Frame(0.05);
        EXPECT_EQ(PromptPixels(), 0) << "with " << t.game.g.lngBigExplosionCount;
    }
    while (t.game.g.lngBigExplosionCount < 21) Frame(0.05);
    EXPECT_GT(PromptPixels(), 0);
    EXPECT_GT(t.Lit({200, 200, 420, 250}), 0);  // "Game Over"
    EXPECT_EQ(t.Back().Font().size, 30);
    EXPECT_TRUE(t.Back().Font().bold);
    EXPECT_FALSE(t.Back().Font().underline);
}

TEST_F(GameOverTest, TheTitleKeepsTheFaceTheScreenBeforeLeft) {
    // After play the face is Verdana, after a name entry Courier New; the
    // prompt and the title set size and style only.
    for (const char* face : {"Verdana", "Courier New"}) {
        SCOPED_TRACE(face);
        t.game.oFont = FontDesc{face, 24, false, true};
        Enter(0);
        Frame(0);
        EXPECT_EQ(t.Back().Font(), (FontDesc{face, 30, true, false}));
        Enter(21);
        Frame(0);
        EXPECT_EQ(t.Back().Font(), (FontDesc{face, 30, true, false}));
        EXPECT_EQ(t.game.oFont.face, face);
    }
}

// The road from a qualifying score to the start screen through the loop.
TEST(GameOverRoad, NameEntryThenGameOverThenStartScreen) {
    test::GameHarness h;
    h.SetUp();
    auto& g = h.game.g;
    const int32_t first = g.HighScores(1).Score;
    g.lngScore = first + 1;
    h.game.blnGameStarted = true;
    h.game.blnInputHighScore = true;
    g.sngNameKeyTime = h.hp.clock.seconds;
    g.sngCursorTime = h.hp.clock.seconds;
    g.intCursorBlink = 1;
    h.PassHolding({35}, 0.5);  // H
    h.PassHolding({23}, 0.5);  // I
    h.PassHolding({dik::RETURN}, 0.5);
    ASSERT_TRUE(h.game.blnGameOver);
    const std::string file = test::ReadFile(h.folder.File("hscores.dat"));
    EXPECT_EQ(file.rfind(std::to_string(first + 1) + ",\"HI\"\r\n", 0), 0u) << file;
    // Return still held: locked for five seconds.
    for (int i = 0; i < 49; ++i) h.PassHolding({dik::RETURN}, 0.1);
    EXPECT_TRUE(h.game.blnGameOver);
    EXPECT_EQ(g.lngBigExplosionCount, 20);
    const size_t sounds = h.hp.audio.played.size();
    h.PassHolding({dik::RETURN}, 0.11);
    EXPECT_EQ(h.hp.audio.played.size(), sounds);  // no explosion in the leaving pass
    EXPECT_FALSE(h.game.blnGameOver);
    EXPECT_FALSE(h.game.blnGameStarted);
    EXPECT_EQ(h.game.sngGameOverStart, 0);
    // A new game is prepared, with the table read back from its file.
    EXPECT_EQ(g.lngBigExplosionCount, 0);
    EXPECT_EQ(g.sngPointerFrame, 1.0f);
    EXPECT_EQ(g.HighScores(1).Name, "HI");
    EXPECT_EQ(g.HighScores(2).Score, first);
    EXPECT_EQ(test::ReadFile(h.folder.File("hscores.dat")), file);
    // The start screen, with its button.
    h.hp.display.keepLastFrame = true;
    h.PassHolding({}, 0.1);
    const Surface& shown = *h.hp.display.LastFrame();
    int button = 0;
    for (int y = 420; y < 470; ++y)
        for (int x = 220; x < 420; ++x) button += shown.Pixel(x, y) != 0;
    EXPECT_GT(button, 1000);

    // The next game over, long after, starts its own pacing: nothing at once,
    // then four a second.
    h.game.blnGameStarted = true;
    h.game.blnGameOver = true;
    h.PassHolding({}, 100);
    EXPECT_EQ(g.lngBigExplosionCount, 0);
    for (int i = 0; i < 10; ++i) h.PassHolding({}, 0.1);
    EXPECT_EQ(g.lngBigExplosionCount, 4);
}

// A game that ends with its score, a level just cleared and shots and a
// power-up still flying; the next game, reached through the game-over screen
// and the start screen, starts at 0 on level 1 with nothing left of it.
TEST(GameOverRoad, TheNextGameStartsFresh) {
    struct Case {
        const char* name;
        int32_t score;
        bool nameEntry;
    };
    const Case cases[] = {{"a score for the table", 363580, true}, {"a score below the table", 420, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::GameHarness h;
        h.hp.clock.Set(1000);
        h.SetUp();
        frmKelvo& k = h.game;
        auto& g = k.g;
        k.blnGameStarted = true;
        h.PassHolding({}, 0.02);
        ASSERT_EQ(g.lngCurrentLevel, 1);

        g.lngScore = c.score;
        k.blnLevelCleared = true;
        k.lngNextLevelTime = static_cast<int32_t>(h.hp.clock.seconds) + 3;
        auto fly = [](SpriteCollection& into, const char* surface, int32_t x, int32_t y, int32_t speedY) {
            auto s = into.Spawn();
            Ge2DEngine::CreateSpriteInto(*s, surface, 0, 0, 3, 5);
            s->lx = x;
            s->ly = y;
            s->lSpeedY = speedY;
            s->i = 1;
            into.Add(s);
        };
        fly(k.cPlayerBullets, "Bullets", 100, 300, -1);
        fly(k.cPowerUps, "PowerUps", 500, 100, 1);
        // The last hit: an enemy bullet on the ship with the shield at 5.
        g.sngShield = 5;
        fly(k.cEnemyBullets, "EBullets", k.oPlayer->lx + 22, k.oPlayer->ly + 12, 0);
        fly(k.cEnemyBullets, "EBullets", 300, 100, 1);
        h.PassHolding({}, 0.02);
        ASSERT_EQ(k.blnInputHighScore, c.nameEntry);
        ASSERT_EQ(k.blnGameOver, !c.nameEntry);
        ASSERT_GT(k.cPlayerBullets.Count(), 0);
        ASSERT_GT(k.cEnemyBullets.Count(), 0);
        ASSERT_GT(k.cPowerUps.Count(), 0);

        if (c.nameEntry) h.PassHolding({dik::RETURN}, 0.5);
        ASSERT_TRUE(k.blnGameOver);
        for (int i = 0; i < 60; ++i) h.PassHolding({}, 0.1);
        h.PassHolding({dik::RETURN}, 0.1);
        ASSERT_FALSE(k.blnGameStarted);
        h.PassHolding({}, 0.1);  // the start screen
        h.hp.mouse.SetButton(MouseButton::Right, true);
        h.PassHolding({}, 0.1);
        h.hp.mouse.SetButton(MouseButton::Right, false);
        ASSERT_TRUE(k.blnGameStarted);

        h.PassHolding({}, 0.02);  // the new game's first frame
        EXPECT_EQ(g.lngScore, 0);
        EXPECT_EQ(g.lngCurrentLevel, 1);
        EXPECT_FALSE(k.blnLevelCleared);
        EXPECT_EQ(g.sngShield, 100);
        EXPECT_EQ(k.cPlayerBullets.Count(), 0);
        EXPECT_EQ(k.cEnemyBullets.Count(), 0);
        EXPECT_EQ(k.cPowerUps.Count(), 0);
        // Long past the old game's next-level time, still on level 1.
        for (int i = 0; i < 50; ++i) h.PassHolding({}, 0.1);
        EXPECT_EQ(g.lngCurrentLevel, 1);
        EXPECT_EQ(g.lngEnemiesLeft, 30);
    }
}

}  // namespace
}  // namespace kelvo

// The pause menu: its pages and lines, the key gates, the game delay and its
// step, the clock marks carried over a pause, and the menu's picture.
#include <gtest/gtest.h>

#include <array>

#include "base/Numeric.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

class PauseMenuTest : public ::testing::Test {
protected:
    // As the pause begins during play.
    void Pause() {
        t.game.blnGameStarted = true;
        t.game.blnPaused = true;
        t.game.g.sngPauseStart = t.Now();
        t.game.g.sngMenuKeyTime = t.Now();
        t.game.g.intMenuItem = 1;
        t.game.g.intMenuPage = 1;
    }
    void At(int16_t page, int16_t line) {
        Pause();
        t.game.g.intMenuPage = page;
        t.game.g.intMenuItem = line;
    }
    // One menu frame with the keys held, a little later than the last.
    void Frame(std::initializer_list<int> keys, double later = 0.15) {
        t.Advance(later);
        t.Keys(keys);
        t.game.CheckKeysPaused();
    }
    int16_t Page() const { return t.game.g.intMenuPage; }
    int16_t Line() const { return t.game.g.intMenuItem; }
    test::ScreenGame t;
};

TEST_F(PauseMenuTest, NavigationTable) {
    const struct {
        int16_t page, line;
        int key;
        int16_t toPage, toLine;
        bool stillPaused;
    } cases[] = {
        {1, 1, dik::UP, 1, 3, true},      {1, 1, dik::DOWN, 1, 2, true}, {1, 2, dik::UP, 1, 1, true},
        {1, 2, dik::DOWN, 1, 3, true},    {1, 3, dik::UP, 1, 2, true},   {1, 3, dik::DOWN, 1, 1, true},
        {2, 1, dik::UP, 2, 3, true},      {2, 1, dik::DOWN, 2, 2, true}, {2, 2, dik::UP, 2, 1, true},
        {2, 2, dik::DOWN, 2, 3, true},    {2, 3, dik::UP, 2, 2, true},   {2, 3, dik::DOWN, 2, 1, true},
        {1, 1, dik::RETURN, 2, 1, true},   // Options
        {1, 3, dik::RETURN, 1, 3, false},  // Return To Game
        {2, 1, dik::RETURN, 2, 1, true},   // nothing on the delay line
        {2, 2, dik::RETURN, 1, 1, true},   // Main Menu: the pause page
        {2, 3, dik::RETURN, 2, 3, false},  // Return To Game
        {1, 1, dik::RIGHT, 1, 1, true},    // arrows sideways only on the delay line
        {2, 2, dik::KEY_5, 2, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " line " << c.line << " key " << c.key);
        At(c.page, c.line);
        t.game.g.sngDelayStep = 1;
        t.game.g.sngGameDelay = 11;
        Frame({c.key}, 0.5);
        EXPECT_EQ(Page(), c.toPage);
        EXPECT_EQ(Line(), c.toLine);
        EXPECT_EQ(t.game.blnPaused, c.stillPaused);
        EXPECT_EQ(t.game.g.sngGameDelay, 11);
        EXPECT_EQ(t.game.g.sngDelayStep, 1);
        if (!c.stillPaused) {
            // Marked now, so the held Return cannot pause again at once.
            EXPECT_EQ(t.game.g.sngPauseStart, t.Now());
            EXPECT_EQ(t.game.g.sngMenuKeyTime, t.Now());
        }
    }
}

TEST_F(PauseMenuTest, ExitGameEndsTheProgramAtOnce) {
    At(1, 2);
    t.game.g.lngScore = 999999;
    t.Advance(0.5);
    t.Keys({dik::RETURN});
    try {
        t.game.CheckKeysPaused();
        FAIL() << "Exit Game returned";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.Status(), 0);
    }
    EXPECT_FALSE(t.game.blnInputHighScore);
}

TEST_F(PauseMenuTest, OneGatedKeyPerFrameAndRepeatAfterTheGate) {
    // Up and Down together: only Up; Down waits for the gate.
    At(1, 1);
    Frame({dik::UP, dik::DOWN});
    EXPECT_EQ(Line(), 3);
    Frame({dik::DOWN}, 0.05);
    EXPECT_EQ(Line(), 3);
    Frame({dik::DOWN}, 0.06);
    EXPECT_EQ(Line(), 1);

    // Held Down repeats about ten times a second.
    At(1, 1);
    int moves = 0;
    int16_t last = Line();
    for (int i = 0; i < 100; ++i) {
        Frame({dik::DOWN}, 0.01);
        moves += Line() != last;
        last = Line();
    }
    EXPECT_GE(moves, 9);
    EXPECT_LE(moves, 10);
}

TEST_F(PauseMenuTest, ReturnHeldFromPlayOpensTheOptionsAndNothingMore) {
    Pause();  // the Return that paused is still down
    Frame({dik::RETURN}, 0.3);
    EXPECT_EQ(Page(), 1);
    Frame({dik::RETURN}, 0.15);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Line(), 1);
    for (int i = 0; i < 20; ++i) Frame({dik::RETURN}, 0.25);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(Line(), 1);
    EXPECT_TRUE(t.game.blnPaused);
}

TEST_F(PauseMenuTest, DelayStepsRoundAndClamp) {
    At(2, 1);
    t.game.g.sngGameDelay = 11;
    t.game.g.sngDelayStep = 10;
    Frame({dik::LEFT});
    EXPECT_EQ(t.game.g.sngGameDelay, 1.0f);
    Frame({dik::LEFT});
    EXPECT_EQ(t.game.g.sngGameDelay, 0.0f);  // -9 clamped
    Frame({dik::RIGHT});
    EXPECT_EQ(t.game.g.sngGameDelay, 10.0f);

    // Small steps stay on the decimal the menu shows.
    t.game.g.sngGameDelay = 11;
    Frame({dik::KEY_3});
    EXPECT_EQ(t.game.g.sngDelayStep, 0.1f);
    for (int i = 0; i < 7; ++i) Frame({dik::RIGHT});
    EXPECT_EQ(t.game.g.sngGameDelay, 11.7f);
    Frame({dik::KEY_1});
    Frame({dik::LEFT});
    EXPECT_EQ(t.game.g.sngGameDelay, 11.699f);
    // Several step keys: the last in the list wins.
    Frame({dik::KEY_2, dik::KEY_4});
    EXPECT_EQ(t.game.g.sngDelayStep, 1.0f);
}

TEST_F(PauseMenuTest, RightWithTheDigitFiveInOneCall) {
    At(2, 1);
    t.game.g.sngGameDelay = 11;
    t.game.g.sngDelayStep = 1;
    Frame({dik::RIGHT, dik::KEY_5});
    EXPECT_EQ(t.game.g.sngGameDelay, 12.0f);  // the old step
    EXPECT_EQ(t.game.g.sngDelayStep, 10.0f);
    // Holding the digit alone never holds back an arrow.
    const float mark = t.game.g.sngMenuKeyTime;
    Frame({dik::KEY_5}, 0.2);
    EXPECT_EQ(t.game.g.sngMenuKeyTime, mark);
    Frame({dik::KEY_5, dik::RIGHT}, 0.01);
    EXPECT_EQ(t.game.g.sngGameDelay, 22.0f);
}

TEST_F(PauseMenuTest, ThirtySecondPauseLeavesTheTimingAsItWas) {
    t.game.g.Enemies.Resize(3);
    for (int i = 1; i <= 3; ++i) {
        tEnemy& e = t.game.g.Enemies(i);
        e.blnAlive = i != 2;  // the dead one is carried too
        e.sngLookTime = t.Now() - 0.1f * i;
        e.sngAnimTime = t.Now() - 0.2f * i;
        e.sngShotTime = t.Now() - 0.3f * i;
    }
    t.game.g.sngSpecialStart = t.Now() - 4;
    t.game.oEngine->lTimer = t.hp.clock.ticks - 500;
    const float lookBehind = t.Now() - t.game.g.Enemies(2).sngLookTime;
    const float shotBehind = t.Now() - t.game.g.Enemies(3).sngShotTime;
    const float specialBehind = t.Now() - t.game.g.sngSpecialStart;

    Pause();
    for (int i = 0; i < 1875; ++i) {  // 30 seconds at 16 ms a frame
        t.Advance(0.016);
        t.game.ResetStartTimes();
    }
    EXPECT_NEAR(t.Now() - t.game.g.Enemies(2).sngLookTime, lookBehind, 0.01);
    EXPECT_NEAR(t.Now() - t.game.g.Enemies(3).sngShotTime, shotBehind, 0.01);
    EXPECT_NEAR(t.Now() - t.game.g.Enemies(1).sngAnimTime, 0.2, 0.01);
    EXPECT_NEAR(t.Now() - t.game.g.sngSpecialStart, specialBehind, 0.01);
    EXPECT_NEAR(t.hp.clock.ticks - t.game.oEngine->lTimer, 500, 20);
    EXPECT_EQ(t.game.g.sngPauseStart, t.Now());
}

TEST_F(PauseMenuTest, ResetStartTimesWithoutEnemies) {
    Pause();
    t.game.g.sngSpecialStart = 10;
    t.Advance(2);
    t.game.ResetStartTimes();
    EXPECT_NEAR(t.game.g.sngSpecialStart, 12, 1e-3);
}

// The menu's picture: a white frame with a black inside and four corner
// discs, black at the rim and half bright at the centre.
TEST_F(PauseMenuTest, FrameAndCornerDiscs) {
    test::GameHarness h;
    h.SetUp();
    h.game.blnGameStarted = true;
    h.game.blnPaused = true;
    h.game.g.intMenuPage = 1;
    h.game.g.intMenuItem = 1;
    h.hp.display.keepLastFrame = true;
    h.Pass();
    const Surface& s = *h.hp.display.LastFrame();
    const uint16_t white = PackRgb565(Rgb(255, 255, 255));
    EXPECT_EQ(s.Pixel(50, 50), white);
    EXPECT_EQ(s.Pixel(589, 409), white);
    EXPECT_EQ(s.Pixel(320, 50), white);
    EXPECT_EQ(s.Pixel(49, 50), 0);
    EXPECT_EQ(s.Pixel(590, 200), 0);
    EXPECT_EQ(s.Pixel(320, 405), 0);  // inside stays black
    // Each disc's channels in RGB565: red and blue of 5 bits, green of 6.
    const struct {
        int x, y;
        int red, green, blue;  // 1 where the colour has that channel
    } discs[] = {{101, 101, 0, 0, 1}, {539, 101, 1, 0, 0}, {101, 359, 0, 1, 0}, {539, 359, 1, 0, 1}};
    auto channels = [](uint16_t p) { return std::array<int, 3>{p >> 11, (p >> 5) & 63, p & 31}; };
    for (const auto& d : discs) {
        SCOPED_TRACE(testing::Message() << "disc at " << d.x << ", " << d.y);
        const int on[3] = {d.red, d.green, d.blue};
        // Centre: c = 125 (radius 1). 25 pixels out: c = 59 to 64. Rim: black.
        const auto centre = channels(s.Pixel(d.x, d.y));
        const auto mid = channels(s.Pixel(d.x + 25, d.y));
        const auto rim = channels(s.Pixel(d.x, d.y - 49));
        for (int k = 0; k < 3; ++k) {
            const int shift = k == 1 ? 2 : 3;
            EXPECT_EQ(centre[k], on[k] ? 125 >> shift : 0) << "channel " << k;
            EXPECT_GE(mid[k], on[k] ? 59 >> shift : 0) << "channel " << k;
            EXPECT_LE(mid[k], on[k] ? 64 >> shift : 0) << "channel " << k;
            EXPECT_EQ(rim[k], 0) << "channel " << k;
        }
        // Radius 50 just touches the inside of the frame and leaves it white.
        EXPECT_EQ(s.Pixel(d.x, d.y < 240 ? 50 : 409), white);
        EXPECT_EQ(s.Pixel(d.x < 320 ? 50 : 589, d.y), white);
    }
}

// The discs are those of their 200 circles, radius 50 down to 1, drawn in
// place over whatever lies under them, on the first menu frame and the ones
// after it; the surface is left in the last circle's colours.
TEST_F(PauseMenuTest, TheDiscsAreTheirTwoHundredCircles) {
    Surface expected(640, 480);
    auto pattern = [](int x, int y) { return static_cast<uint16_t>(x * 37 + y * 1031); };
    expected.SetFillStyle(0);
    for (int r = 50; r >= 1; --r) {
        const uint32_t c = static_cast<uint32_t>(NearestI32((50 - r) * 255 / 100.0));
        const struct {
            int x, y;
            uint32_t colour;
        } discs[] = {
            {101, 101, Rgb(0, 0, c)}, {539, 101, Rgb(c, 0, 0)}, {101, 359, Rgb(0, c, 0)}, {539, 359, Rgb(c, 0, c)}};
        for (const auto& d : discs) {
            for (int y = d.y - 50; y < d.y + 50 && r == 50; ++y)
                for (int x = d.x - 50; x < d.x + 50; ++x) expected.SetPixel(x, y, pattern(x, y));
            expected.SetForeColor(d.colour);
            expected.SetFillColor(d.colour);
            expected.DrawCircle(d.x, d.y, r);
        }
    }
    At(1, 1);
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "menu frame " << frame);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) t.Back().SetPixel(x, y, pattern(x, y));
        t.game.DrawMenu();
        int wrong = 0;
        for (const int cy : {101, 359}) {
            for (const int cx : {101, 539}) {
                for (int y = cy - 50; y < cy + 50; ++y)
                    for (int x = cx - 50; x < cx + 50; ++x) wrong += t.Back().Pixel(x, y) != expected.Pixel(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the discs unlike their circles";
        EXPECT_EQ(t.Back().FillColor(), expected.FillColor());
    }
}

TEST_F(PauseMenuTest, MenuLeavesTheLineFontSelected) {
    t.Back().SetFillStyle(1);
    for (int16_t page : {1, 2}) {
        for (int16_t line : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "page " << page << " line " << line);
            At(page, line);
            t.game.g.sngGameDelay = 11;
            t.game.g.sngDelayStep = 1;
            t.game.DrawMenu();
            EXPECT_EQ(t.Back().Font(), (FontDesc{"Verdana", 20, true, false}));
            EXPECT_TRUE(t.Back().FontTransparency());
            EXPECT_EQ(t.Back().FillStyle(), 0);
        }
    }
}

// Text colours and boxes: the highlighted line in cyan, the delay written out
// only while highlighted, the title on a black box and the lines without one.
TEST_F(PauseMenuTest, HighlightedLineInCyanAndTheTitlesBox) {
    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    const uint16_t cyan = PackRgb565(Rgb(0, 255, 255)), white = PackRgb565(Rgb(255, 255, 255));
    const uint16_t grey = PackRgb565(Rgb(96, 96, 96)), yellow = PackRgb565(Rgb(255, 255, 0));
    auto count = [&](const Rect& r, uint16_t p) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += t.Back().Pixel(x, y) == p;
        return n;
    };
    const int lineY[4] = {0, 160, 230, 300};
    for (int16_t page : {1, 2}) {
        for (int16_t item : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "page " << page << " line " << item);
            At(page, item);
            t.game.g.sngGameDelay = 11;
            t.game.g.sngDelayStep = 1;
            t.Back().BltColorFill({0, 0, 640, 480}, grey);
            t.game.DrawMenu();
            for (int line = 1; line <= 3; ++line) {
                const Rect r{150, lineY[line], 500, lineY[line] + 28};
                EXPECT_EQ(count(r, cyan) > 0, line == item) << "line " << line;
                EXPECT_EQ(count(r, white) > 0, line != item) << "line " << line;
            }
            // "Game Delay: 11 +/- 1" starts at 62; "Game Delay" at 220.
            EXPECT_EQ(t.Lit({62, 160, 150, 188}) > count({62, 160, 150, 188}, grey), page == 2 && item == 1);
            // The title's box is painted black, so only black and yellow are
            // in it; the lines keep the grey between their letters.
            int32_t w = 0, h = 0;
            t.hp.text.Measure(page == 1 ? "Kelvo" : "Options", FontDesc{"Arial", 40, true, true}, &w, &h);
            const int left = page == 1 ? 240 : 230;
            const Rect title{left, 51, left + w, 51 + h};
            EXPECT_EQ(count(title, grey), 0);
            EXPECT_GT(count(title, yellow), 0);
            EXPECT_GT(count(title, 0), 0);
            EXPECT_EQ(count({200, 300, 440, 328}, 0), 0);
        }
    }
}

TEST_F(PauseMenuTest, FontChangesTakeEffectAtTheNextSelection) {
    At(1, 1);
    t.game.DrawMenu();
    t.game.oFont.size = 72;
    t.game.oFont.face = "Courier New";
    EXPECT_EQ(t.Back().Font(), (FontDesc{"Verdana", 20, true, false}));
    t.game.DrawText();
    EXPECT_EQ(t.Back().Font(), (FontDesc{"Verdana", 8, true, false}));
}

}  // namespace
}  // namespace kelvo

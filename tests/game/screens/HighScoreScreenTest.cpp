// The high-score screen: ten outlined rows that touch, rank numbers only where
// the score drops, names the font cannot wholly draw, the back button, and a
// row's click or rank digit asking for its run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ScoreRuns.h"
#include "tests/game/screens/ScreenFixture.h"

namespace kelvo {
namespace {

// Draws the high-score table into the back buffer and checks it pixel by pixel, then sends clicks
// to the screen's own key handler. SetUp fills the ten rows with falling scores, some of them
// tied, and a short name, and turns the screen on. Drawing and click handling are separate calls,
// so the button test sets the pointer, draws, waits and then clicks. The time of the last click
// and the explosion count carry over from call to call.
class HighScoreScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two pictures of the button, 50 rows each, one above the other; the lower one is shown
        // while the pointer is on it.
        t.MakeSurface("BackButton", 200, 100);
        // The ties in rows 3 to 4 and 6 to 8 leave rows 4, 7 and 8 without a rank number.
        const int32_t scores[10] = {5000, 4000, 3000, 3000, 2000, 1000, 1000, 1000, 500, 0};
        for (int i = 1; i <= 10; ++i) {
            t.game.g.HighScores(i).Score = scores[i - 1];
            t.game.g.HighScores(i).Name = "AB";
        }
        t.game.blnHighScoreScreen = true;
    }
    test::ScreenGame t;
};

TEST_F(HighScoreScreenTest, TenOutlinedRowsThatTouch) {
    // As the pause menu leaves the back buffer: solid fill in a colour.
    t.Back().SetFillStyle(0);
    t.Back().SetFillColor(Rgb(200, 0, 0));
    t.game.DrawHighScore();
    const uint16_t white = PackRgb565(Rgb(255, 255, 255));
    std::set<int> edges;
    for (int y = 0; y < 480; ++y) {
        // Column 585 is inside the frames, four pixels short of their right edge at 589, so the
        // white found there is the horizontal edges.
        if (t.Back().Pixel(585, y) == white) edges.insert(y);
    }
    std::set<int> want;
    for (int i = 1; i <= 10; ++i) {
        // A row is 40 pixels high with both edges: row 1 runs from 15 to 54 and row 2 starts at
        // 55, so neighbours touch without sharing a line.
        want.insert(40 * i - 25);
        want.insert(40 * i + 14);
    }
    EXPECT_EQ(edges, want);  // 15, 54, 55, 94, 95, ..., 414
    for (int y = 15; y < 415; ++y) {
        EXPECT_EQ(t.Back().Pixel(50, y), white) << y;
        EXPECT_EQ(t.Back().Pixel(589, y), white) << y;
    }
    EXPECT_EQ(t.Back().Pixel(49, 100), 0);
    EXPECT_EQ(t.Back().Pixel(590, 100), 0);
    EXPECT_EQ(t.Back().Font(), (FontDesc{"Verdana", 20, true, false}));
}

TEST_F(HighScoreScreenTest, NamesWithCharactersTheFontCannotDrawShowWithoutThem) {
    // A soft hyphen, an Arabic letter mark, the four isolates, a zero-width
    // space and a left-to-right mark, a tab and other control characters: a
    // table may hold them all.
    const std::string unseen =
        "\xC2\xAD\xD8\x9C\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9"
        "\xE2\x80\x8B\xE2\x80\x8E\t\x01\x1F\x7F\xC2\x85";
    t.game.DrawHighScore();
    std::vector<uint16_t> plain;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) plain.push_back(t.Back().Pixel(x, y));
    }
    // Placed between the letters, a character given any width would shift the B and change the
    // picture.
    for (int i = 1; i <= 10; ++i) t.game.g.HighScores(i).Name = "A" + unseen + "B";
    // Left in place, the first drawing could hide a letter missing from the second.
    t.Back().BltColorFill(Rect{0, 0, 640, 480}, 0);
    ASSERT_NO_THROW(t.game.DrawHighScore());
    size_t k = 0, differ = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) differ += t.Back().Pixel(x, y) != plain[k++];
    }
    EXPECT_EQ(differ, 0u);
}

// A name from the file longer than its row is cut at the row's frame; the
// frame itself and everything right of it stay as they are.
TEST_F(HighScoreScreenTest, ALongNameIsCutAtItsFrame) {
    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    t.game.g.HighScores(3).Name = std::string(60, 'W');
    t.game.DrawHighScore();
    // Row 3 runs from 95 to 134, so with y at 100 the range from y - 5 up to y + 35 covers its
    // whole height.
    const int y = 40 * 3 - 20;
    EXPECT_GT(t.Lit({500, y, 589, y + 16}), 0) << "the name is not drawn up to its frame";
    EXPECT_EQ(t.Lit({590, y - 5, 640, y + 35}), 0) << "the name runs past its frame";
    const uint16_t white = PackRgb565(Rgb(255, 255, 255));
    for (int row = y - 5; row < y + 35; ++row) EXPECT_EQ(t.Back().Pixel(589, row), white) << row;
}

TEST_F(HighScoreScreenTest, RankOnlyWhereTheScoreDrops) {
    if (!test::TextIsDrawn()) GTEST_SKIP() << "the text renderer draws nothing yet";
    t.game.DrawHighScore();
    const bool ranked[10] = {true, true, true, false, true, true, false, false, true, true};
    for (int i = 1; i <= 10; ++i) {
        const int y = 40 * i - 20;
        EXPECT_EQ(t.Lit({55, y, 95, y + 16}) > 0, ranked[i - 1]) << "row " << i;
        EXPECT_GT(t.Lit({100, y, 140, y + 25}), 0) << "score of row " << i;
    }
}

// The picture starts at (220, 420), but the pointer counts as on it from 221 to 419 and from 421
// to 469, so positions 220 and 420 across, and 420 and 470 down, are outside.
TEST_F(HighScoreScreenTest, BackButtonAreaAndClick) {
    const struct {
        int x, y;
        bool on;
    } cases[] = {{221, 421, true},  {419, 469, true},  {320, 445, true},  {220, 445, false},
                 {420, 445, false}, {320, 420, false}, {320, 470, false}, {320, 410, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        t.game.blnHighScoreScreen = true;
        t.hp.audio.played.clear();
        t.PointAt(c.x, c.y);
        t.game.oEngine->Clear(0);
        t.game.DrawHighScore();
        EXPECT_EQ(t.Back().Pixel(220, 420), test::CoordinatePixel(0, c.on ? 50 : 0));
        // Lets the click gate started by the case before run out.
        t.Advance(0.5);
        t.hp.mouse.SetButton(MouseButton::Left, true);
        t.game.CheckKeysHighScoreScreen();
        t.hp.mouse.SetButton(MouseButton::Left, false);
        EXPECT_EQ(t.game.blnHighScoreScreen, !c.on);
        // A click anywhere here plays one sound and sets off an explosion 16 pixels left of the
        // pointer; on the button it adds a second sound and leaves the screen.
        EXPECT_EQ(t.hp.audio.played.size(), c.on ? 2u : 1u);
        EXPECT_EQ(t.game.g.BigExplosions(t.game.g.lngBigExplosionCount).intX, c.x - 16);
    }
}

// Both screens go by the time of the same last click: 0.1 seconds after it a press is ignored,
// 0.25 seconds after it one is taken. The button stays down between the last two calls, so holding
// it is enough.
TEST_F(HighScoreScreenTest, ClickGateSpansBothScreens) {
    t.PointAt(100, 100);
    t.Advance(0.5);
    t.hp.mouse.SetButton(MouseButton::Left, true);
    t.game.CheckKeysHighScoreScreen();
    t.hp.mouse.SetButton(MouseButton::Left, false);
    ASSERT_EQ(t.game.g.lngBigExplosionCount, 1);
    t.game.blnHighScoreScreen = false;
    t.Advance(0.1);
    t.hp.mouse.SetButton(MouseButton::Left, true);
    t.game.CheckKeysStartScreen();
    EXPECT_EQ(t.game.g.lngBigExplosionCount, 1);
    t.Advance(0.15);
    t.game.CheckKeysStartScreen();
    EXPECT_EQ(t.game.g.lngBigExplosionCount, 2);
}

// Who keeps the runs, as the screen sees it: the ranks it is asked for.
class AskedRuns : public ScoreRuns {
public:
    void TableRead(std::string&, bool&) override {}
    void Saving(const HighScoreTable&, const tHighScore&) override {}
    void Watch(int32_t rank) override { asked.push_back(rank); }
    std::vector<int32_t> asked;
};

// A left click inside a row's frame, or the digit of ranks 1 to 9 as it goes
// down, asks for that row's run, once; 0 is the sound's mute key, so the
// tenth row is asked for by a click only. Leaving by the back button asks
// for none.
TEST_F(HighScoreScreenTest, ARowsClickOrRankDigitAsksForItsRun) {
    AskedRuns runs;
    t.game.scoreRuns = &runs;
    const auto click = [&](int x, int y) {
        t.PointAt(x, y);
        t.Advance(0.5);
        t.hp.mouse.SetButton(MouseButton::Left, true);
        t.game.CheckKeysHighScoreScreen();
        t.hp.mouse.SetButton(MouseButton::Left, false);
    };
    const struct {
        int x, y;
        std::vector<int32_t> asked;
    } clicks[] = {{320, 35, {1}},   {50, 15, {1}}, {589, 54, {1}}, {320, 55, {2}}, {100, 214, {5}}, {589, 414, {10}},
                  {320, 395, {10}}, {49, 100, {}}, {590, 100, {}}, {320, 14, {}},  {320, 415, {}},  {320, 445, {}}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(testing::Message() << "click at " << c.x << ", " << c.y);
        t.game.blnHighScoreScreen = true;
        runs.asked.clear();
        click(c.x, c.y);
        EXPECT_EQ(runs.asked, c.asked);
    }
    EXPECT_FALSE(t.game.blnHighScoreScreen) << "the last click is the back button's";

    t.game.blnHighScoreScreen = true;
    const struct {
        std::vector<int> down;
        std::vector<int32_t> asked;
    } keys[] = {
        {{dik::KEY_1}, {1}},
        {{dik::KEY_1}, {}},  // held: asked once
        {{}, {}},
        {{dik::KEY_9}, {9}},
        {{dik::KEY_9, dik::KEY_4}, {4}},
        {{}, {}},
        {{dik::KEY_7, dik::KEY_3}, {3}},  // two at once: the first rank
        {{dik::KEY_0}, {}},
        {{dik::MINUS}, {}},
        {{dik::RETURN}, {}},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << "keys " << testing::PrintToString(k.down));
        runs.asked.clear();
        t.hp.keyboard.ReleaseAll();
        for (int key : k.down) t.hp.keyboard.Press(key);
        t.game.oInput->CheckAllKeys();
        t.game.CheckKeysHighScoreScreen();
        EXPECT_EQ(runs.asked, k.asked);
    }
    EXPECT_TRUE(t.game.blnHighScoreScreen);
}

}  // namespace
}  // namespace kelvo

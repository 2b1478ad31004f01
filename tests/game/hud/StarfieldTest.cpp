// The starfield: falling, wrapping to the top, and the 1 x 2 dashes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/Color.h"
#include "tests/game/levels/PlayFixture.h"

namespace kelvo::test {
namespace {

// Drives MoveAndDrawStars one frame at a time and checks the result in the star's fields and in
// the lit pixels of the back surface. A test places star 1, calls Frame, which clears and redraws,
// and reads a column back with LitRows. The random source's draw counter shows whether a star
// wrapped, since plain falling takes no draw.
constexpr uint16_t kWhite = PackRgb565(Rgb(255, 255, 255));

class StarfieldTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // A value left in the queue would be drawn by a wrapping star ahead of those the test
        // queues.
        hp.random.queued.clear();
        // Every star but the first out of the way, slow, in the last column.
        for (int i = 2; i <= 20; ++i) g.Stars(i) = tStar{639, 100, 0.5f};
    }
    void Frame() {
        game.oEngine->Clear(0);
        game.MoveAndDrawStars();
    }
    // The lit rows of a column.
    std::vector<int32_t> LitRows(int32_t x) {
        // Only exact white counts, so a dash in another colour would read as an empty column.
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < 480; ++y) {
            if (Back().Pixel(x, y) == kWhite) rows.push_back(y);
        }
        return rows;
    }
};

TEST_F(StarfieldTest, AStarIsAWhiteDashOnePixelWideTwoTall) {
    struct Case {
        float y, speed;
        int32_t top;
    } cases[] = {
        {99, 1, 100},
        // Just above a half pixel: y + 2 in single precision would round onto
        // the tie 2.5 and go to 2, leaving one row lit.
        {0, std::nextafter(0.5f, 1.0f), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " speed " << c.speed);
        g.Stars(1) = tStar{50, c.y, c.speed};
        Frame();
        EXPECT_EQ(LitRows(50), (std::vector<int32_t>{c.top, c.top + 1}));
        EXPECT_TRUE(LitRows(49).empty());
        EXPECT_TRUE(LitRows(51).empty());
        EXPECT_EQ(Back().ForeColor(), Rgb(255, 255, 255));
    }
}

TEST_F(StarfieldTest, AStarsRowIsItsPositionToTheNearestPixel) {
    g.Stars(1) = tStar{50, 0, 1.2f};
    // The sums are 1.2, 2.4, 3.6, 4.8 and so on: 3.6 is drawn at 4, where cutting off the fraction
    // would give 3. The fraction stays in sngY between frames.
    const int32_t expected[] = {1, 2, 4, 5, 6, 7, 8, 10};
    const int64_t draws = hp.random.draws;
    for (int32_t row : expected) {
        Frame();
        EXPECT_EQ(LitRows(50), (std::vector<int32_t>{row, row + 1})) << "at " << g.Stars(1).sngY;
    }
    EXPECT_EQ(hp.random.draws, draws);
    EXPECT_EQ(g.Stars(1).sngX, 50);
}

TEST_F(StarfieldTest, AStarPastTheBottomWrapsToTheTopInTheSameCall) {
    g.Stars(1) = tStar{100, 479.6f, 0.5f};
    // The first draw sets the column, 0.25 * 640 = 160, and the second the speed, 0.7 + 0.5 = 1.2.
    hp.random.Queue({0.25f, 0.7f});
    const int64_t draws = hp.random.draws;
    Frame();
    EXPECT_EQ(hp.random.draws - draws, 2);
    EXPECT_EQ(g.Stars(1).sngX, 160);
    EXPECT_EQ(g.Stars(1).sngY, 0);
    EXPECT_FLOAT_EQ(g.Stars(1).sngSpeed, 1.2f);
    EXPECT_EQ(LitRows(160), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(LitRows(100).empty());
}

// The wrap needs a position beyond 480. At 479.5 + 0.5 = 480 the star stays and its dash lies
// below the last row, 479; the next step to 480.5 wraps it.
TEST_F(StarfieldTest, AStarAtExactly480WaitsAFrameBelowTheScreen) {
    g.Stars(1) = tStar{100, 479.5f, 0.5f};
    const int64_t draws = hp.random.draws;
    Frame();
    EXPECT_EQ(g.Stars(1).sngY, 480);
    EXPECT_EQ(hp.random.draws, draws);
    EXPECT_TRUE(LitRows(100).empty());
    hp.random.Queue({0, 0});
    Frame();
    EXPECT_EQ(g.Stars(1).sngY, 0);
    EXPECT_EQ(g.Stars(1).sngX, 0);
    EXPECT_EQ(g.Stars(1).sngSpeed, 0.5f);
    EXPECT_EQ(LitRows(0), (std::vector<int32_t>{0, 1}));
}

TEST_F(StarfieldTest, TheWholeFieldMovesEachFrame) {
    // The columns 30 to 600 are all different, so one star's dash cannot pass for another's.
    for (int i = 1; i <= 20; ++i) g.Stars(i) = tStar{static_cast<float>(i * 30), 10, 0.5f + i * 0.05f};
    Frame();
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(g.Stars(i).sngY, 10 + 0.5f + i * 0.05f);
        EXPECT_FALSE(LitRows(i * 30).empty());
    }
}

}  // namespace
}  // namespace kelvo::test

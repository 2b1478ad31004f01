// Explosions: one frame step per entry and call after 0.05 seconds, the
// cells of both sheets, finished entries kept but not drawn.
#include "game/Explosions.h"

#include "tests/game/enemies/FightFixture.h"

namespace kelvo::test {
namespace {

using Explosions = Fight;

TEST_F(Explosions, FramesStepThroughTheSheetAndStopAfterTheLast) {
    struct Case {
        bool big;
        int16_t x, y;
    } cases[] = {{false, 100, 50}, {true, 300, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.big ? "big" : "small");
        g.lngSmallExplosionCount = g.lngBigExplosionCount = 0;
        if (c.big) {
            AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, c.x, c.y);
        } else {
            AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, c.x, c.y);
        }
        const char* sheet = c.big ? "BExplosion" : "SExplosion";
        const int32_t size = c.big ? 32 : 15, last = c.big ? 19 : 8;
        // The first call after creation already shows frame 2.
        for (int32_t frame = 2; frame <= last; ++frame) {
            ClearScreen();
            game.DrawExplosions();
            const Rectangle at{c.x, c.y, size, size};
            EXPECT_EQ(LitArea(), at) << "frame " << frame;
            EXPECT_TRUE(Shows(sheet, size * (frame - 1), 0, at)) << "frame " << frame;
            hp.clock.Advance(0.06);
        }
        // The last picture is the last cell of the sheet: left 105 or 576.
        EXPECT_EQ(size * (last - 1), c.big ? 576 : 105);
        for (int n = 0; n < 3; ++n) {
            ClearScreen();
            game.DrawExplosions();
            EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));
            hp.clock.Advance(0.06);
        }
        const tExplosion& e = c.big ? g.BigExplosions(1) : g.SmallExplosions(1);
        EXPECT_EQ(e.intFrame, last + 1);
    }
}

TEST_F(Explosions, CallsCloserThanTheStepDrawTheSameFrame) {
    AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, 10, 10);
    game.DrawExplosions();
    hp.clock.Advance(0.03);
    ClearScreen();
    game.DrawExplosions();
    EXPECT_EQ(g.SmallExplosions(1).intFrame, 2);
    EXPECT_TRUE(Shows("SExplosion", 15, 0, Rectangle{10, 10, 15, 15}));
    hp.clock.Advance(0.03);  // 0.06 since the last step
    game.DrawExplosions();
    EXPECT_EQ(g.SmallExplosions(1).intFrame, 3);
}

TEST_F(Explosions, EachEntryKeepsItsOwnTimeAndBothListsAreDrawn) {
    AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, 10, 10);
    game.DrawExplosions();
    hp.clock.Advance(0.03);
    AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, 100, 10);
    AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, 200, 100);
    ClearScreen();
    game.DrawExplosions();
    EXPECT_EQ(g.SmallExplosions(1).intFrame, 2);
    EXPECT_EQ(g.SmallExplosions(2).intFrame, 2);
    EXPECT_EQ(g.BigExplosions(1).intFrame, 2);
    EXPECT_TRUE(Shows("SExplosion", 15, 0, Rectangle{10, 10, 15, 15}));
    EXPECT_TRUE(Shows("SExplosion", 15, 0, Rectangle{100, 10, 15, 15}));
    EXPECT_TRUE(Shows("BExplosion", 32, 0, Rectangle{200, 100, 32, 32}));
}

TEST_F(Explosions, ACountOfZeroDrawsNothingAndTheNextEntryIsTheFirstAgain) {
    for (int16_t k = 0; k < 3; ++k) AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, 20 * k, 0);
    game.DrawExplosions();  // all at frame 2, stepped at 1000
    g.lngSmallExplosionCount = 0;
    ClearScreen();
    game.DrawExplosions();
    EXPECT_EQ(LitArea(), (Rectangle{0, 0, 0, 0}));
    EXPECT_EQ(g.SmallExplosions.UBound(), 3);  // the entries are still there

    // The reused entry keeps its old frame time: stepped 0.02 s ago, it
    // shows frame 1 first.
    hp.clock.Advance(0.02);
    AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, 300, 300);
    EXPECT_EQ(g.lngSmallExplosionCount, 1);
    EXPECT_EQ(g.SmallExplosions.UBound(), 1);
    EXPECT_EQ(g.SmallExplosions(1).sngFrameTime, 1000.0f);
    ClearScreen();
    game.DrawExplosions();
    EXPECT_EQ(LitArea(), (Rectangle{300, 300, 15, 15}));
    EXPECT_TRUE(Shows("SExplosion", 0, 0, Rectangle{300, 300, 15, 15}));
}

}  // namespace
}  // namespace kelvo::test

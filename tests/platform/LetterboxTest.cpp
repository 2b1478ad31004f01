// Where the picture goes in the window, and back: the letterbox keeps the
// aspect and centres; sharp scaling's whole factor is the first at or above
// the size shown; a point of the window gives the picture pixel under it, the
// picture's edge when it lies off the picture.
#include <gtest/gtest.h>

#include "platform/Letterbox.h"
#include "tests/support/Printers.h"

namespace kelvo {
namespace {

TEST(Letterbox, KeepsTheAspectAndCentres) {
    struct Case {
        int w, h;
        bool integer;
        Rect want;
    };
    const Case cases[] = {
        {640, 480, false, {0, 0, 640, 480}},
        {1024, 768, false, {0, 0, 1024, 768}},
        {1280, 720, false, {160, 0, 1120, 720}},
        {1920, 1080, false, {240, 0, 1680, 1080}},
        {1366, 768, false, {171, 0, 1195, 768}},
        {800, 800, false, {0, 100, 800, 700}},
        {320, 240, false, {0, 0, 320, 240}},
        {1920, 1080, true, {320, 60, 1600, 1020}},
        {1280, 720, true, {320, 120, 960, 600}},
        {1280, 960, true, {0, 0, 1280, 960}},
        {641, 481, true, {0, 0, 640, 480}},
        {1024, 768, true, {192, 144, 832, 624}},  // a 1024 x 768 screen: 1:1 in the middle
        {1024, 768, false, {0, 0, 1024, 768}},
        {1920, 1200, true, {320, 120, 1600, 1080}},
        {2560, 1440, true, {320, 0, 2240, 1440}},  // three times
        {800, 400, false, {133, 0, 666, 400}},     // a resized window
        {800, 400, true, {133, 0, 666, 400}},      // below one whole multiple: scaled to fit
        {480, 800, true, {0, 220, 480, 580}},
        {320, 240, true, {0, 0, 320, 240}},  // smaller than the picture: shrunk, not cropped
        {0, 0, false, {}},
        {1280, 0, true, {}},
    };
    for (const Case& c : cases) {
        const Rect r = LetterboxRect(c.w, c.h, 640, 480, c.integer);
        EXPECT_EQ(r, c.want) << c.w << " x " << c.h << (c.integer ? " integer" : "");
    }
}

TEST(Letterbox, SharpScalingBlowsUpToTheFirstWholeFactorAtOrAboveTheSizeShown) {
    struct Case {
        int w, h;
        int32_t factor;
    } cases[] = {
        {640, 480, 1},    // its own size: nothing to blow up
        {320, 240, 1},    // smaller
        {1066, 800, 2},   // 1280 x 800 full screen: 1.67 times
        {1280, 960, 2},   // exactly twice: nearest pixels alone
        {1440, 1080, 3},  // 1920 x 1080: 2.25 times
        {2880, 2160, 5},  // 3840 x 2160: 4.5 times
        {9000, 6750, kMaxSharpFactor},
        {0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharpFactor(Rect{0, 0, c.w, c.h}, 640, 480), c.factor) << c.w << " x " << c.h;
    }
}

TEST(Letterbox, APointOfTheWindowGivesThePicturePixelUnderIt) {
    // A 1280 x 800 screen: the picture at 1066 x 800 from x 107; a 640 x 480
    // window at 1:1.
    const Rect wide = LetterboxRect(1280, 800, 640, 480, false);
    const Rect one{0, 0, 640, 480};
    struct Case {
        Rect shown;
        int32_t x, y;
        Position want;
    } cases[] = {
        {one, 0, 0, {0, 0}},           {one, 639, 479, {639, 479}},
        {one, 700, 500, {639, 479}},  // off the window: the far edges
        {one, -50, 200, {0, 200}},     {wide, 107, 0, {0, 0}},
        {wide, 640, 400, {320, 240}},  {wide, 50, 400, {0, 240}},  // on the bar to the left
        {wide, 1250, 799, {639, 479}},                             // on the bar to the right
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureAt(c.x, c.y, c.shown, 640, 480), c.want) << c.x << ", " << c.y;
    }
    // And back: the middle of a picture pixel lies over that pixel.
    for (const Position p : {Position{0, 0}, Position{320, 240}, Position{639, 479}, Position{101, 3}}) {
        const Position w = WindowAt(p.x, p.y, wide, 640, 480);
        EXPECT_EQ(PictureAt(w.x, w.y, wide, 640, 480), p) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace kelvo

// Text on real pixels: faces found by name, the black box when transparency
// is off and the background kept when it is on, glyphs inside the measured
// box, bold heavier than regular, colours not mixed up by the cache, and
// clipping at the surface's edges.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Color.h"
#include "platform/Failure.h"
#include "platform/Surface.h"
#include "platform/sdl/TextRenderer.h"

namespace kelvo {
namespace {

// The tests draw on a plain blue surface and read the pixels back, so a pixel that no longer
// equals this blue counts as painted. Blue, black and the yellow text pack to three different
// values, which tells background, box and glyph apart. Font, colour and transparency are set on
// the surface before DrawText, and the expected box comes from text::Measure with the same
// FontDesc.
constexpr uint16_t kBackground = PackRgb565(Rgb(0, 0, 255));
constexpr uint32_t kTextColour = Rgb(255, 255, 0);

FontDesc Font(const char* face, int size, bool bold = false, bool underline = false) {
    FontDesc f;
    f.face = face;
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

std::unique_ptr<Surface> Blue(int w = 320, int h = 120) {
    auto s = std::make_unique<Surface>(w, h);
    s->BltColorFill(Rect{0, 0, w, h}, kBackground);
    return s;
}

// Right and bottom are exclusive. The rectangle is not clipped to the surface here, so callers
// pass one that fits. A pixel painted in exactly the background colour is not counted.
int Changed(const Surface& s, const Rect& inside) {
    int n = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) n += s.Pixel(x, y) != kBackground;
    }
    return n;
}

// The result depends on the fonts installed: without the DejaVu and Liberation families the names
// do not match and the test fails.
TEST(Text, FacesResolveByName) {
    struct Case {
        const char* face;
        const char* family;  // what the file name of Debian's match holds
    };
    for (const Case& c : {Case{"Verdana", "DejaVuSans"}, Case{"Arial", "LiberationSans"},
                          Case{"Courier New", "LiberationMono"}}) {
        const std::string regular = text::ResolveFace(Font(c.face, 10));
        const std::string bold = text::ResolveFace(Font(c.face, 10, true));
        EXPECT_TRUE(std::filesystem::is_regular_file(regular)) << regular;
        EXPECT_NE(regular.find(c.family), std::string::npos) << c.face << " -> " << regular;
        EXPECT_NE(bold.find(c.family), std::string::npos) << c.face << " bold -> " << bold;
        EXPECT_NE(bold, regular) << c.face << ": a real bold file is preferred";
    }
}

TEST(Text, OpaqueTextPaintsItsBoxBlack) {
    const FontDesc f = Font("Verdana", 12, true);
    int w = 0, h = 0;
    text::Measure("Score 120", f, &w, &h);
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 8);
    auto s = Blue();
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(false);
    s->DrawText(30, 40, "Score 120");
    int black = 0, glyph = 0;
    // The walk covers the whole surface, so it catches paint spilling out of the measured box as
    // well as holes left inside it.
    for (int y = 0; y < s->Height(); ++y) {
        for (int x = 0; x < s->Width(); ++x) {
            const bool inBox = x >= 30 && x < 30 + w && y >= 40 && y < 40 + h;
            const uint16_t p = s->Pixel(x, y);
            if (!inBox) {
                ASSERT_EQ(p, kBackground) << "outside the box at " << x << "," << y;
                continue;
            }
            // Yellow blended over black has no blue in it, so an edge pixel cannot pass for the
            // background either.
            ASSERT_NE(p, kBackground) << "background left in the box at " << x << "," << y;
            black += p == 0;
            glyph += p == PackRgb565(kTextColour);
        }
    }
    // Blended edge pixels are neither pure black nor pure yellow and count in neither sum, hence
    // bounds instead of an exact total.
    EXPECT_GT(black, w * h / 2);
    EXPECT_GT(glyph, 20);
}

TEST(Text, TransparentTextKeepsTheBackgroundAroundGlyphs) {
    const FontDesc f = Font("Arial", 14);
    int w = 0, h = 0;
    text::Measure("Kelvo", f, &w, &h);
    auto s = Blue();
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(true);
    s->DrawText(50, 30, "Kelvo");
    const Rect box{50, 30, 50 + w, 30 + h};
    const int changed = Changed(*s, box);
    EXPECT_GT(changed, 30);
    // An opaque box would change all w * h pixels, so staying under half shows that it was not
    // filled.
    EXPECT_LT(changed, w * h / 2);
    EXPECT_EQ(Changed(*s, Rect{0, 0, s->Width(), s->Height()}), changed) << "pixels changed outside the box";
    int solid = 0, mixed = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const uint16_t p = s->Pixel(x, y);
            if (p == PackRgb565(kTextColour)) {
                ++solid;
            } else if (p != kBackground) {
                ++mixed;
                // Any mix of yellow and blue keeps some red and green or some blue, so a zero here
                // would mean the glyph was blended against black.
                EXPECT_NE(p, 0) << "edges blend with the background, not with black";
            }
        }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(mixed, 5) << "the edges are anti-aliased";
}

TEST(Text, BoldIsHeavierAndLargerSizesTaller) {
    int wRegular = 0, hRegular = 0, wBold = 0, hBold = 0, wBig = 0, hBig = 0;
    text::Measure("Game Over", Font("Verdana", 20), &wRegular, &hRegular);
    text::Measure("Game Over", Font("Verdana", 20, true), &wBold, &hBold);
    text::Measure("Game Over", Font("Verdana", 40), &wBig, &hBig);
    EXPECT_GT(wBold, wRegular);
    // Doubling the size should about double the box; the factor of one and a half leaves room for
    // rounding and hinting.
    EXPECT_GT(hBig, hRegular * 3 / 2);
    EXPECT_GT(wBig, wRegular * 3 / 2);
    auto ink = [](const FontDesc& f) {
        auto s = Blue(400, 100);
        s->SetFont(f);
        s->SetForeColor(kTextColour);
        s->SetFontTransparency(true);
        s->DrawText(0, 0, "Game Over");
        return Changed(*s, Rect{0, 0, 400, 100});
    };
    // Edge pixels count as ink too. If the regular text changed 400 pixels, the bold one would
    // have to change more than 500.
    EXPECT_GT(ink(Font("Verdana", 20, true)), ink(Font("Verdana", 20)) * 5 / 4);
}

TEST(Text, UnderlineRunsAlongTheText) {
    const std::string words = "Press Return";
    int w = 0, h = 0;
    text::Measure(words, Font("Verdana", 20, false, true), &w, &h);
    auto plain = Blue(400, 60), underlined = Blue(400, 60);
    for (auto* s : {plain.get(), underlined.get()}) {
        s->SetForeColor(kTextColour);
        s->SetFontTransparency(true);
    }
    plain->SetFont(Font("Verdana", 20));
    underlined->SetFont(Font("Verdana", 20, false, true));
    plain->DrawText(0, 0, words);
    underlined->DrawText(0, 0, words);
    int longest = 0;
    for (int y = 0; y < h; ++y) {
        const Rect row{0, y, w, y + 1};
        // Subtracting the plain row cancels the glyphs both texts share and leaves the line. With
        // w = 120, a row lit by 120 pixels against 0 gives 120, above the 60 required.
        longest = std::max(longest, Changed(*underlined, row) - Changed(*plain, row));
    }
    EXPECT_GT(longest, w / 2) << "no row of the underlined text is lit along most of its width";
}

TEST(Text, TheSameTextInTwoColours) {
    const FontDesc f = Font("Verdana", 8, true);
    auto first = Blue(), second = Blue();
    for (auto* s : {first.get(), second.get()}) {
        s->SetFont(f);
        s->SetFontTransparency(true);
    }
    first->SetForeColor(Rgb(255, 0, 0));
    first->DrawText(5, 5, "_");
    // Same text and font as the first draw, only the colour differs: a cache that ignored colour
    // would hand back red pixels here.
    second->SetForeColor(Rgb(0, 255, 0));
    second->DrawText(5, 5, "_");
    int red = 0, green = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            red += first->Pixel(x, y) == PackRgb565(Rgb(255, 0, 0));
            green += second->Pixel(x, y) == PackRgb565(Rgb(0, 255, 0));
            EXPECT_NE(second->Pixel(x, y), PackRgb565(Rgb(255, 0, 0)));
        }
    }
    EXPECT_GT(red, 0);
    // One shape in two colours must fill the same number of fully covered pixels.
    EXPECT_EQ(red, green);
}

TEST(Text, ManyDifferentTextsThenAnOldOneAgain) {
    // More texts than the cache keeps: the first one is drawn anew, the same.
    const FontDesc f = Font("Verdana", 8, true);
    auto draw = [&](const std::string& t) {
        auto s = Blue(200, 30);
        s->SetFont(f);
        s->SetForeColor(kTextColour);
        s->SetFontTransparency(false);
        s->DrawText(2, 2, t);
        return s;
    };
    auto before = draw("Score 0");
    // The numbers run 1, 6, 11 up to 5996, so the 1200 texts all differ and none is "Score 0".
    for (int k = 0; k < 1200; ++k) draw("Score " + std::to_string(k * 5 + 1));
    auto after = draw("Score 0");
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) ASSERT_EQ(before->Pixel(x, y), after->Pixel(x, y)) << x << "," << y;
    }
}

TEST(Text, ClipsAtTheEdges) {
    const FontDesc f = Font("Verdana", 20, true);
    int w = 0, h = 0;
    text::Measure("Edge", f, &w, &h);
    auto s = Blue(100, 50);
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(false);
    // The box is centred on the corner, so its visible quarter covers pixel (0, 0). Being opaque,
    // it paints that pixel even where no glyph lies.
    s->DrawText(-w / 2, -h / 2, "Edge");
    s->DrawText(100 - w / 2, 50 - h / 2, "Edge");
    // These two lie wholly off the surface and must leave it as it was.
    s->DrawText(1000, 1000, "Edge");
    s->DrawText(-1000, 10, "Edge");
    EXPECT_NE(s->Pixel(0, 0), kBackground);
    EXPECT_NE(s->Pixel(99, 49), kBackground);
    // The centre stays blue only while half the text's box is no larger than 50 by 25, so a bigger
    // font or longer word would need a bigger surface.
    EXPECT_EQ(s->Pixel(50, 25), kBackground);
}

TEST(Text, EmptyTextAndBadSizes) {
    // Starting at -1 shows that a width of 0 was written by Measure and not left over.
    int w = -1, h = -1;
    text::Measure("", Font("Verdana", 8), &w, &h);
    EXPECT_EQ(w, 0);
    auto s = Blue();
    s->SetFont(Font("Verdana", 8));
    // Opaque mode is the stricter case: a box painted for the empty text would show up as changed
    // pixels.
    s->SetFontTransparency(false);
    s->DrawText(10, 10, "");
    EXPECT_EQ(Changed(*s, Rect{0, 0, s->Width(), s->Height()}), 0);
    // Zero, negative and huge sizes must each throw a GameFailure that names the face; returning
    // normally reaches ADD_FAILURE.
    for (const int size : {0, -4, 100000}) {
        try {
            text::Measure("x", Font("Verdana", size), &w, &h);
            ADD_FAILURE() << "size " << size << " was accepted";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find("Verdana"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelvo

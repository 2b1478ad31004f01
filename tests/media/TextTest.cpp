// Text on real pixels: faces found by name, the black box when transparency
// is off and the background kept when it is on, glyphs inside the measured
// box, texts as wide as SDL_ttf lays them out, bold heavier than regular,
// colours not mixed up by the cache, clipping at the surface's edges, new
// texts drawn from glyphs already rendered, texts drawn again not laid out
// again, each font file read once, and characters the fonts cannot draw
// drawn as nothing.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Failure.h"
#include "game/NumberText.h"
#include "media/Surface.h"
#include "media/TextRenderer.h"
#include "platform/sdl/SdlPtr.h"
#include "tests/support/Fonts.h"

namespace kelvo {
namespace {

// The file's tests share one renderer, as the game's screens share their
// platform's.
text::TextRenderer renderer;

constexpr uint16_t kBackground = PackRgb565(Rgb(0, 0, 255));
constexpr uint32_t kTextColour = Rgb(255, 255, 0);

using test::Font;

std::unique_ptr<Surface> Blue(int w = 320, int h = 120) {
    auto s = std::make_unique<Surface>(w, h, &renderer);
    s->BltColorFill(Rect{0, 0, w, h}, kBackground);
    return s;
}

int Changed(const Surface& s, const Rect& inside) {
    int n = 0;
    for (int y = inside.top; y < inside.bottom; ++y) {
        for (int x = inside.left; x < inside.right; ++x) n += s.Pixel(x, y) != kBackground;
    }
    return n;
}

TEST(Text, FacesResolveByName) {
    struct Case {
        const char* face;
        const char* family;  // what the file name of Debian's match holds
    };
    for (const Case& c :
         {Case{"Verdana", "DejaVuSans"}, Case{"Arial", "LiberationSans"}, Case{"Courier New", "LiberationMono"}}) {
        const std::string regular = renderer.ResolveFace(Font(c.face, 10));
        const std::string bold = renderer.ResolveFace(Font(c.face, 10, true));
        EXPECT_TRUE(std::filesystem::is_regular_file(regular)) << regular;
        EXPECT_NE(regular.find(c.family), std::string::npos) << c.face << " -> " << regular;
        EXPECT_NE(bold.find(c.family), std::string::npos) << c.face << " bold -> " << bold;
        EXPECT_NE(bold, regular) << c.face << ": a real bold file is preferred";
    }
}

TEST(Text, OpaqueTextPaintsItsBoxBlack) {
    const FontDesc f = Font("Verdana", 12, true);
    int w = 0, h = 0;
    renderer.Measure("Score 120", f, &w, &h);
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 8);
    auto s = Blue();
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(false);
    s->DrawText(30, 40, "Score 120");
    int black = 0, glyph = 0;
    for (int y = 0; y < s->Height(); ++y) {
        for (int x = 0; x < s->Width(); ++x) {
            const bool inBox = x >= 30 && x < 30 + w && y >= 40 && y < 40 + h;
            const uint16_t p = s->Pixel(x, y);
            if (!inBox) {
                ASSERT_EQ(p, kBackground) << "outside the box at " << x << "," << y;
                continue;
            }
            ASSERT_NE(p, kBackground) << "background left in the box at " << x << "," << y;
            black += p == 0;
            glyph += p == PackRgb565(kTextColour);
        }
    }
    EXPECT_GT(black, w * h / 2);
    EXPECT_GT(glyph, 20);
}

TEST(Text, TransparentTextKeepsTheBackgroundAroundGlyphs) {
    const FontDesc f = Font("Arial", 14);
    int w = 0, h = 0;
    renderer.Measure("Kelvo", f, &w, &h);
    auto s = Blue();
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(true);
    s->DrawText(50, 30, "Kelvo");
    const Rect box{50, 30, 50 + w, 30 + h};
    const int changed = Changed(*s, box);
    EXPECT_GT(changed, 30);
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
                EXPECT_NE(p, 0) << "edges blend with the background, not with black";
            }
        }
    }
    EXPECT_GT(solid, 10);
    EXPECT_GT(mixed, 5) << "the edges are anti-aliased";
}

TEST(Text, BoldIsHeavierAndLargerSizesTaller) {
    int wRegular = 0, hRegular = 0, wBold = 0, hBold = 0, wBig = 0, hBig = 0;
    renderer.Measure("Game Over", Font("Verdana", 20), &wRegular, &hRegular);
    renderer.Measure("Game Over", Font("Verdana", 20, true), &wBold, &hBold);
    renderer.Measure("Game Over", Font("Verdana", 40), &wBig, &hBig);
    EXPECT_GT(wBold, wRegular);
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
    EXPECT_GT(ink(Font("Verdana", 20, true)), ink(Font("Verdana", 20)) * 5 / 4);
}

TEST(Text, UnderlineRunsAlongTheText) {
    const std::string words = "Press Return";
    int w = 0, h = 0;
    renderer.Measure(words, Font("Verdana", 20, false, true), &w, &h);
    auto plain = Blue(400, 60), underlined = Blue(400, 60);
    for (auto* s : {plain.get(), underlined.get()}) {
        s->SetForeColor(kTextColour);
        s->SetFontTransparency(true);
    }
    plain->SetFont(Font("Verdana", 20));
    underlined->SetFont(Font("Verdana", 20, false, true));
    plain->DrawText(0, 0, words);
    underlined->DrawText(0, 0, words);
    // One unbroken line across the whole text, the space included, that the
    // plain text does not have.
    int lines = 0;
    for (int y = 0; y < h; ++y) {
        const Rect row{0, y, w, y + 1};
        lines += Changed(*underlined, row) == w && Changed(*plain, row) < w;
    }
    EXPECT_GE(lines, 1) << "no row of the underlined text is lit across its whole width";
    EXPECT_LE(lines, 3) << "the underline is a thin line";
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
    second->SetForeColor(Rgb(0, 255, 0));
    second->DrawText(5, 5, "_");
    // The glyphs are anti-aliased, so their pixels mix the text's colour
    // with the blue; the first text's carry red, the second's none.
    const uint16_t background = first->Pixel(0, 0);
    int red = 0, green = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            red += first->Pixel(x, y) != background && (first->Pixel(x, y) >> 11) > 0;
            green += second->Pixel(x, y) != background && ((second->Pixel(x, y) >> 5) & 63) > 0;
            EXPECT_EQ(second->Pixel(x, y) >> 11, 0) << "red in the green text at " << x << "," << y;
        }
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(red, green);
}

TEST(Text, ManyDifferentTextsThenAnOldOneAgain) {
    // Many texts drawn in between leave the first one's picture the same.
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
    for (int k = 0; k < 1200; ++k) draw("Score " + std::to_string(k * 5 + 1));
    auto after = draw("Score 0");
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) ASSERT_EQ(before->Pixel(x, y), after->Pixel(x, y)) << x << "," << y;
    }
}

// A text drawn frame after frame is laid out once, whatever its colour and
// place, and drawn the same each time; only a new text is laid out.
TEST(Text, ATextDrawnAgainIsNotLaidOutAgain) {
    text::TextRenderer own;
    const std::vector<std::string> lines = {"Options", "Exit Game", "Return To Game", "AVAWAYTe"};
    auto frame = [&](int k) {
        auto s = std::make_unique<Surface>(320, 120, &own);
        s->BltColorFill(Rect{0, 0, 320, 120}, kBackground);
        s->SetFont(Font("Verdana", 20, true));
        s->SetFontTransparency(true);
        for (size_t line = 0; line < lines.size(); ++line) {
            s->SetForeColor(line == static_cast<size_t>(k % 3) ? Rgb(0, 255, 255) : Rgb(255, 255, 255));
            s->DrawText(10, 5 + 28 * static_cast<int>(line), lines[line]);
        }
        return s;
    };
    std::vector<std::unique_ptr<Surface>> first;
    for (int k = 0; k < 3; ++k) first.push_back(frame(k));
    EXPECT_EQ(own.Stats().layouts, lines.size());
    for (int k = 3; k < 60; ++k) {
        auto s = frame(k);
        int differ = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x) differ += s->Pixel(x, y) != first[k % 3]->Pixel(x, y);
        ASSERT_EQ(differ, 0) << "frame " << k;
    }
    EXPECT_EQ(own.Stats().layouts, lines.size());
    auto s = frame(0);
    s->DrawText(10, 100, "Main Menu");
    EXPECT_EQ(own.Stats().layouts, lines.size() + 1);
}

TEST(Text, MeasuredBoxHoldsExactlyWhatIsDrawn) {
    struct Case {
        FontDesc font;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Font("Verdana", 20, true), "jig"},         // a glyph reaching left of the pen
        {Font("Verdana", 20, true), "Name: "},      // a trailing space widens the box
        {Font("Verdana", 8, true), "     12345"},   // the status bar's padded score
        {Font("Arial", 40, true, true), "AVATAR"},  // kerned, underlined
        {Font("Courier New", 24, true), "~ _ ~"},  {Font("Verdana", 20), "Zo\xC3\xAB caf\xC3\xA9"},
        {Font("Verdana", 20), "a\xFF\xC3"},  // a bad byte, a sequence cut short
        {Font("Verdana", 20), "\xE2\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        renderer.Measure(c.text, c.font, &w, &h);
        ASSERT_GT(w, 0);
        const Rect box{10, 10, 10 + w, 10 + h};
        for (const bool transparent : {false, true}) {
            auto s = Blue(400, 100);
            s->SetFont(c.font);
            s->SetForeColor(kTextColour);
            s->SetFontTransparency(transparent);
            s->DrawText(10, 10, c.text);
            const int inside = Changed(*s, box);
            EXPECT_EQ(Changed(*s, Rect{0, 0, 400, 100}), inside) << "drawn outside the measured box";
            if (transparent) {
                EXPECT_GT(inside, 0);
            } else {
                EXPECT_EQ(inside, w * h) << "the black box is not the measured one";
            }
        }
    }
}

TEST(Text, GameTextsKeepTheWidthSdlTtfGivesThem) {
    // Laid out glyph by glyph, the game's texts take the very box SDL_ttf's
    // own layout gives them, so the screens place them as before.
    struct Case {
        FontDesc font;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {Font("Verdana", 8, true), {"      1234", "    987650", "60", "1000000000"}},
        {Font("Verdana", 20, true),
         {"Right Click to Begin the game", "Return To Game", "Exit Game", "Options", "Main Menu", "Game Delay",
          "Game Delay: 11", "AVATAR Toy WAVE", "1"}},
        {Font("Verdana", 20, false, true), {"Press Return To Go To The Main Menu"}},
        {Font("Verdana", 10, true), {"Change by: (1) .001, (2) .01, (3) .1, (4) 1, (5) 10"}},
        {Font("Verdana", 30, true), {"Game Over", "~ New High Score ~"}},
        {Font("Verdana", 40, true), {"Rank 3 Score 000012345"}},
        {Font("Courier New", 24, true), {"Name: ", "KELVO99", "_"}},
        {Font("Arial", 40, true, true), {"Kelvo", "Options", "AVATAR Toy WAVE"}},
    };
    ASSERT_EQ(TTF_Init(), 0);
    for (const Case& c : cases) {
        const sdl::FontPtr reference(TTF_OpenFontDPI(renderer.ResolveFace(c.font).c_str(), c.font.size, 96, 96));
        ASSERT_NE(reference, nullptr);
        TTF_SetFontStyle(reference.get(), c.font.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
        for (const std::string& t : c.texts) {
            int w = 0, h = 0, refW = 0, refH = 0;
            renderer.Measure(t, c.font, &w, &h);
            ASSERT_EQ(TTF_SizeUTF8(reference.get(), t.c_str(), &refW, &refH), 0);
            EXPECT_EQ(w, refW) << c.font.face << " " << c.font.size << " \"" << t << "\"";
            EXPECT_EQ(h, TTF_FontHeight(reference.get())) << c.font.face << " " << c.font.size;
        }
    }
    TTF_Quit();
}

TEST(Text, EveryScoreDrawsFromGlyphsAlreadyRendered) {
    // The status bar writes a new score after every shot. Each glyph is
    // rendered once per font; after that, no text of those glyphs renders or
    // keeps anything more. A size no other test uses makes the font fresh.
    const FontDesc f = Font("Verdana", 9, true);
    auto s = Blue(200, 30);
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(true);
    std::string score;
    const auto drawScores = [&] {
        for (int v = 0; v <= 5000; v += 5) {
            score.clear();
            numtext::AppendPadded(score, v, 10);
            s->DrawText(120, 10, score);
        }
    };
    const text::CacheStatistics before = renderer.Stats();
    s->DrawText(120, 10, "         0");
    const text::CacheStatistics first = renderer.Stats();
    EXPECT_EQ(first.fonts, before.fonts + 1);
    EXPECT_EQ(first.glyphs, before.glyphs + 2) << "a blank and a 0";
    EXPECT_GT(first.bytes, before.bytes);
    drawScores();
    const text::CacheStatistics warm = renderer.Stats();
    EXPECT_EQ(warm.glyphs, first.glyphs + 9) << "the digits 1 to 9, each once";
    drawScores();
    const text::CacheStatistics after = renderer.Stats();
    EXPECT_EQ(after.fonts, warm.fonts);
    EXPECT_EQ(after.glyphs, warm.glyphs);
    EXPECT_EQ(after.bytes, warm.bytes);
}

// A font file is read once and shared by every size and style drawn from
// it: the renderer holds each file's bytes once, and of them only what the
// drawing reads, less than the file.
TEST(Text, EachFontFileIsReadOnceForAllItsSizesAndStyles) {
    text::TextRenderer own;
    Surface s(200, 60, &own);
    std::vector<std::string> files;
    size_t held = 0;
    for (const FontDesc& f : {Font("Verdana", 8, true), Font("Verdana", 20, true), Font("Verdana", 20, true, true),
                              Font("Verdana", 30, true), Font("Verdana", 10), Font("Verdana", 20),
                              Font("Arial", 40, true, true), Font("Arial", 12, true)}) {
        SCOPED_TRACE(testing::Message() << f.face << " " << f.size << (f.bold ? " bold" : ""));
        s.SetFont(f);
        s.DrawText(0, 0, "Kelvo 0123");
        const std::string file = own.ResolveFace(f);
        const bool known = std::find(files.begin(), files.end(), file) != files.end();
        if (!known) files.push_back(file);
        EXPECT_EQ(own.Stats().files, files.size());
        const size_t more = own.Stats().fileBytes - held;
        if (known) {
            EXPECT_EQ(more, 0u);
        } else {
            EXPECT_GT(more, 0u);
            EXPECT_LT(more, std::filesystem::file_size(file));
        }
        held = own.Stats().fileBytes;
    }
    EXPECT_EQ(own.Stats().fonts, 8u);
}

TEST(Text, ClipsAtTheEdges) {
    const FontDesc f = Font("Verdana", 20, true);
    int w = 0, h = 0;
    renderer.Measure("Edge", f, &w, &h);
    auto s = Blue(100, 50);
    s->SetFont(f);
    s->SetForeColor(kTextColour);
    s->SetFontTransparency(false);
    s->DrawText(-w / 2, -h / 2, "Edge");
    s->DrawText(100 - w / 2, 50 - h / 2, "Edge");
    s->DrawText(1000, 1000, "Edge");
    s->DrawText(-1000, 10, "Edge");
    EXPECT_NE(s->Pixel(0, 0), kBackground);
    EXPECT_NE(s->Pixel(99, 49), kBackground);
    EXPECT_EQ(s->Pixel(50, 25), kBackground);
}

using test::Utf8;

TEST(Text, CharactersTheFontCannotDrawAreDrawnAsNothing) {
    // A name in the score table may hold any character but a double quote;
    // these the fonts have no picture for (a soft hyphen, direction marks and
    // isolates, joiners, variation selectors, tags).
    const uint32_t unseen[] = {0x00AD, 0x034F, 0x061C, 0x17B4,  0x180E,  0x200B,  0x200C,  0x200D, 0x200E,
                               0x200F, 0x202A, 0x202E, 0x2060,  0x2066,  0x2067,  0x2068,  0x2069, 0x206F,
                               0xFE00, 0xFE0F, 0xFFF0, 0x1D173, 0xE0001, 0xE007F, 0xE0100, 0xE0FFF};
    for (const char* face : {"Verdana", "Arial", "Courier New"}) {
        const FontDesc font = Font(face, 20, true);
        int plainW = 0, plainH = 0;
        renderer.Measure("HI", font, &plainW, &plainH);
        auto plain = Blue(200, 60);
        plain->SetFont(font);
        plain->SetForeColor(kTextColour);
        plain->DrawText(10, 10, "HI");
        for (const uint32_t cp : unseen) {
            SCOPED_TRACE(testing::Message() << face << " U+" << std::hex << cp);
            std::string text = "H";
            text += Utf8(cp);
            text += "I";
            int w = 0, h = 0;
            renderer.Measure(text, font, &w, &h);
            EXPECT_EQ(w, plainW);
            EXPECT_EQ(h, plainH);
            auto s = Blue(200, 60);
            s->SetFont(font);
            s->SetForeColor(kTextColour);
            s->DrawText(10, 10, text);
            int differ = 0;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 200; ++x) differ += s->Pixel(x, y) != plain->Pixel(x, y);
            }
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST(Text, EmptyTextAndBadSizes) {
    int w = -1, h = -1;
    renderer.Measure("", Font("Verdana", 8), &w, &h);
    EXPECT_EQ(w, 0);
    auto s = Blue();
    s->SetFont(Font("Verdana", 8));
    s->SetFontTransparency(false);
    s->DrawText(10, 10, "");
    EXPECT_EQ(Changed(*s, Rect{0, 0, s->Width(), s->Height()}), 0);
    for (const int size : {0, -4, 100000}) {
        try {
            renderer.Measure("x", Font("Verdana", size), &w, &h);
            ADD_FAILURE() << "size " << size << " was accepted";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find("Verdana"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kelvo

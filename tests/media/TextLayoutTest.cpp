// Our text layout against SDL_ttf's, the desktop's reference: for every font
// the game sets, each character's advance and box, the width of every pair
// of printable characters (which is where kerning shows), the place of
// every glyph of the game's texts, the line height and the underline's
// rows are what SDL_ttf gives. The browser lays text out with the same code
// and font files, so its texts keep these places and sizes too.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/Font.h"
#include "media/TextRenderer.h"
#include "platform/sdl/SdlPtr.h"
#include "tests/support/Fonts.h"

namespace kelvo {
namespace {

// The file's tests share one renderer, as the game's screens share their
// platform's.
text::TextRenderer renderer;

struct GameFont {
    FontDesc font;
    std::vector<std::string> texts;
};

using test::Font;

// The fonts of the game's screens with texts they show.
const std::vector<GameFont>& GameFonts() {
    static const std::vector<GameFont> fonts = {
        {Font("Verdana", 8, true, false), {"      1234", "    987650", "60", "Level 10", "Shield"}},
        {Font("Verdana", 10, true, false), {"Change by: (1) .001, (2) .01, (3) .1, (4) 1, (5) 10"}},
        {Font("Verdana", 12, true, false), {"1. KELVO            0000123450", "10. AVATAR Toy WAVE"}},
        {Font("Verdana", 20, true, false), {"Right Click to Begin the game", "Return To Game", "Game Delay: 11.125"}},
        {Font("Verdana", 20, false, true), {"Press Return To Go To The Main Menu"}},
        {Font("Verdana", 24, true, false), {"Enter your name:"}},
        {Font("Verdana", 30, true, false), {"Game Over", "~ New High Score ~"}},
        {Font("Verdana", 40, true, false), {"Rank 3 Score 000012345"}},
        {Font("Courier New", 24, true, false), {"Name: ", "KELVO99", "_"}},
        {Font("Arial", 40, true, true), {"Kelvo", "Options", "AVATAR Toy WAVE", "Paused"}},
    };
    return fonts;
}

using test::Utf8;

std::string Describe(const FontDesc& f) {
    return f.face + " " + std::to_string(f.size) + (f.bold ? " bold" : "") + (f.underline ? " underlined" : "");
}

class SdlTtf : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    static sdl::FontPtr Open(const FontDesc& f) {
        sdl::FontPtr font(TTF_OpenFontDPI(renderer.ResolveFace(f).c_str(), f.size, 96, 96));
        if (font) TTF_SetFontStyle(font.get(), f.underline ? TTF_STYLE_UNDERLINE : TTF_STYLE_NORMAL);
        return font;
    }
};

TEST_F(SdlTtf, EveryCharacterHasItsAdvanceAndBox) {
    std::vector<text::PlacedGlyph> placed;
    for (const GameFont& g : GameFonts()) {
        const sdl::FontPtr reference = Open(g.font);
        ASSERT_NE(reference, nullptr) << Describe(g.font);
        int mismatches = 0;
        for (uint32_t cp = 32; cp < 256; ++cp) {
            if (cp >= 127 && cp < 160) continue;
            if (cp == 0xAD) continue;  // the soft hyphen takes no room in a line
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics32(reference.get(), cp, &minx, &maxx, &miny, &maxy, &advance), 0);
            renderer.Layout(Utf8(cp), g.font, &placed);
            ASSERT_EQ(placed.size(), 1u);
            const text::PlacedGlyph& p = placed[0];
            const bool same = p.advance == advance && p.left - p.pen == minx && p.right - p.pen == maxx;
            EXPECT_TRUE(same) << Describe(g.font) << " U+" << std::hex << cp << std::dec << ": advance " << p.advance
                              << " box " << p.left - p.pen << ".." << p.right - p.pen << ", SDL_ttf " << advance
                              << " box " << minx << ".." << maxx;
            mismatches += !same;
            if (mismatches > 5) break;
        }
    }
}

TEST_F(SdlTtf, EveryPairOfCharactersTakesItsWidth) {
    for (const GameFont& g : GameFonts()) {
        const sdl::FontPtr reference = Open(g.font);
        ASSERT_NE(reference, nullptr);
        int mismatches = 0, kerned = 0;
        for (uint32_t a = 32; a < 127 && mismatches <= 5; ++a) {
            for (uint32_t b = 32; b < 127 && mismatches <= 5; ++b) {
                const std::string pair = Utf8(a) + Utf8(b);
                int w = 0, h = 0, refW = 0, refH = 0, aw = 0, bw = 0;
                renderer.Measure(pair, g.font, &w, &h);
                ASSERT_EQ(TTF_SizeUTF8(reference.get(), pair.c_str(), &refW, &refH), 0);
                EXPECT_EQ(w, refW) << Describe(g.font) << " \"" << pair << "\"";
                mismatches += w != refW;
                TTF_SizeUTF8(reference.get(), Utf8(a).c_str(), &aw, &refH);
                TTF_SizeUTF8(reference.get(), Utf8(b).c_str(), &bw, &refH);
                kerned += refW < aw + bw - 1;
            }
        }
        // The proportional faces kern some pairs; the test would see it
        // if they stopped doing so.
        if (g.font.face != "Courier New") {
            EXPECT_GT(kerned, 0) << Describe(g.font);
        }
    }
}

TEST_F(SdlTtf, EveryGlyphOfTheGameTextsStandsWhereSdlTtfPutsIt) {
    std::vector<text::PlacedGlyph> placed;
    for (const GameFont& g : GameFonts()) {
        const sdl::FontPtr reference = Open(g.font);
        ASSERT_NE(reference, nullptr);
        for (const std::string& t : g.texts) {
            renderer.Layout(t, g.font, &placed);
            ASSERT_EQ(placed.size(), t.size());
            // The width SDL_ttf gives each start of the text fixes where its
            // last glyph's box ends, glyph after glyph.
            for (size_t k = 1; k <= t.size(); ++k) {
                int w = 0, h = 0, refW = 0, refH = 0;
                renderer.Measure(t.substr(0, k), g.font, &w, &h);
                ASSERT_EQ(TTF_SizeUTF8(reference.get(), t.substr(0, k).c_str(), &refW, &refH), 0);
                EXPECT_EQ(w, refW) << Describe(g.font) << " \"" << t.substr(0, k) << "\"";
                EXPECT_EQ(h, refH) << Describe(g.font);
            }
        }
    }
}

// The rows of a text's box that SDL_ttf's underline lights across the whole
// width: rendered with and without the style.
std::vector<int> UnderlineRows(TTF_Font* font) {
    const int style = TTF_GetFontStyle(font);
    TTF_SetFontStyle(font, style | TTF_STYLE_UNDERLINE);
    const sdl::SurfacePtr under(TTF_RenderUTF8_Blended(font, "x", SDL_Color{255, 255, 255, 255}));
    TTF_SetFontStyle(font, style & ~TTF_STYLE_UNDERLINE);
    const sdl::SurfacePtr plain(TTF_RenderUTF8_Blended(font, "x", SDL_Color{255, 255, 255, 255}));
    TTF_SetFontStyle(font, style);
    auto full = [](SDL_Surface* s, int y) {
        if (y >= s->h) return false;
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 255) return false;
        }
        return true;
    };
    std::vector<int> rows;
    for (int y = 0; under && plain && y < under->h; ++y) {
        if (full(under.get(), y) && !full(plain.get(), y)) rows.push_back(y);
    }
    return rows;
}

TEST_F(SdlTtf, TheUnderlineLightsTheRowsSdlTtfLights) {
    for (const GameFont& g : GameFonts()) {
        if (!g.font.underline) continue;
        const sdl::FontPtr reference = Open(g.font);
        ASSERT_NE(reference, nullptr);
        const std::vector<int> expected = UnderlineRows(reference.get());
        ASSERT_FALSE(expected.empty());
        // Drawn black on white: the underline's rows are the ones black
        // from the first column to the last.
        int w = 0, h = 0;
        renderer.Measure("x", g.font, &w, &h);
        Surface s(w, h, &renderer);
        s.BltColorFill(Rect{0, 0, w, h}, 0xFFFF);
        s.SetFont(g.font);
        s.SetFontTransparency(true);
        s.SetForeColor(0);
        s.DrawText(0, 0, "x");
        std::vector<int> ours;
        for (int y = 0; y < h; ++y) {
            bool all = true;
            for (int x = 0; x < w; ++x) all = all && s.Pixel(x, y) == 0;
            // The letter itself may fill a row at large sizes; the
            // underline's rows are the ones below the baseline.
            if (all && y > TTF_FontAscent(reference.get())) ours.push_back(y);
        }
        EXPECT_EQ(ours, expected) << Describe(g.font);
    }
}

}  // namespace
}  // namespace kelvo

// Arbitrary bytes as a font file: FontFile either refuses them as no usable
// TrueType font, naming the file, or every glyph of the font can be placed,
// drawn (plain and bold) and kerned without reading outside the file.
#include <cstdint>
#include <string>

#include "base/Failure.h"
#include "media/FontFile.h"
#include "tests/fuzz/fuzz_support.h"

using kelvo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelvo::fuzz::Scratch input("in.ttf");
    kelvo::fuzz::WriteInput(input.Path(), data, size);
    try {
        const kelvo::text::FontFile font(input.Path(), 20);
        kelvo::text::GlyphImage image;
        int previous = 0;
        // Code points of the game's texts and a spread of others.
        for (uint32_t cp = 0; cp < 0x180; cp += cp < 0x80 ? 1 : 7) {
            const int glyph = font.GlyphIndex(cp);
            font.Box(glyph);
            font.Render(glyph, cp % 2 == 0, &image);
            Check(image.alpha.size() == static_cast<size_t>(image.w) * static_cast<size_t>(image.h),
                  "coverage of the wrong size");
            font.Kerning26(previous, glyph);
            previous = glyph;
        }
        // Every glyph the font says it has, up to a bound on the work.
        for (int glyph = 0; glyph < 600; ++glyph) {
            font.Box(glyph);
            font.Render(glyph, false, &image);
        }
    } catch (const kelvo::GameFailure& e) {
        const std::string what = e.what();
        Check(what.find(input.Path()) != std::string::npos, "a refusal that does not name the file");
    }
    return 0;
}

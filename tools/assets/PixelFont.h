// Built-in bitmap fonts, so the button labels never depend on fonts installed on a machine.
#pragma once

#include <string>

#include "Canvas.h"

namespace kelvo::assets {

// Rows of a glyph, top first; bit (width-1) is the leftmost column.
struct Glyph {
    int width = 0;
    int height = 0;
    const unsigned char* rows = nullptr;
};

// 5 x 7 capitals, digits and space.
Glyph LargeGlyph(char c);
// 3 x 5 digits and 'K' for the tiny power-up labels.
Glyph TinyGlyph(char c);

// Width in pixels of a text set in the large font at an integer scale with one blank
// font pixel between letters.
int LargeTextWidth(const std::string& text, int scale);

// Marks the pixels of text into a canvas as an opaque mask (colour from the shader).
void DrawLargeText(Canvas& canvas, const std::string& text, int x, int y, int scale, const Shader& shader);
void DrawTinyText(Canvas& canvas, const std::string& text, int x, int y, Color color);

}  // namespace kelvo::assets

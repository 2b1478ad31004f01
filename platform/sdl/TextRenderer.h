// Text drawing shared by both back ends: faces resolved by name through
// fontconfig, sizes in points at 96 dpi, bold and underline as SDL_ttf
// styles. Opened fonts and rendered texts are cached, so a text drawn every
// frame costs a blit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Font.h"
#include "platform/Surface.h"

namespace kelvo::text {

// Draws text with its top-left at (x, y) in colour rgb (red in the low
// byte); with transparent false the text's box is painted black first.
// Throws GameFailure when no font can be found for the face.
void Draw(Surface& target, int32_t x, int32_t y, const std::string& text, const FontDesc& font, uint32_t rgb,
          bool transparent);

// The size the text would take, for tests and layout.
void Measure(const std::string& text, const FontDesc& font, int32_t* w, int32_t* h);

// The font file a face name resolves to.
std::string ResolveFace(const FontDesc& font);

}  // namespace kelvo::text

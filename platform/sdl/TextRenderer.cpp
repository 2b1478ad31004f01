// Placeholder until the text renderer lands.
#include "platform/sdl/TextRenderer.h"

#include "platform/Failure.h"

namespace kelvo::text {

void Draw(Surface&, int32_t, int32_t, const std::string&, const FontDesc&, uint32_t, bool) {}
void Measure(const std::string&, const FontDesc&, int32_t* w, int32_t* h) { *w = *h = 0; }
std::string ResolveFace(const FontDesc&) { return {}; }

}  // namespace kelvo::text

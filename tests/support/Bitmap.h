// Writes small 24-bit bitmaps for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::test {

// pixel(x, y) returns 24-bit RGB with red in the low byte.
void WriteBitmap(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& pixel);

// A pixel that names its own position: red x + 1, green y + 1 in RGB565
// terms, so a test can tell which source pixel landed where.
uint32_t CoordinateColour(int x, int y);
// The RGB565 value CoordinateColour(x, y) loads as.
uint16_t CoordinatePixel(int x, int y);

}  // namespace kelvo::test

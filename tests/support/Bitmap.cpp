/*
 * Builds a bitmap in memory, a 54-byte header and then the rows, and writes it to the file in one
 * go. CoordinateColour and CoordinatePixel describe the same pixel in 24 and 16 bits, so a change
 * to one needs the same change in the other.
 */
#include "tests/support/Bitmap.h"

#include <fstream>
#include <vector>

#include "base/LittleEndian.h"

namespace kelvo::test {

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) { AppendLe(b, v); }
void Put16(std::vector<uint8_t>& b, uint16_t v) { AppendLe(b, v); }
}  // namespace

void WriteBitmap(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    // Rows are padded to a multiple of 4 bytes: w = 3 needs 9, so (9 + 3) / 4 * 4 gives 12, three
    // of them zeros.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, static_cast<uint32_t>(54 + rowBytes * h));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, 24);
    for (int k = 0; k < 6; ++k) Put32(b, 0);
    // A positive height in the header means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);
            // The file wants blue, green, red, while c has red in its low byte.
            b.push_back(static_cast<uint8_t>(c >> 16));
            b.push_back(static_cast<uint8_t>(c >> 8));
            b.push_back(static_cast<uint8_t>(c));
        }
        for (int k = w * 3; k < rowBytes; ++k) b.push_back(0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

uint32_t CoordinateColour(int x, int y) {
    return static_cast<uint32_t>(((x + 1) << 3) & 255) | (static_cast<uint32_t>(((y + 1) << 2) & 255) << 8) |
           (8u << 16);
}

// Red wraps after 32 columns and green after 64 rows, so x = 31 gives red 0; the constant blue of
// 1 keeps the value from being 0.
uint16_t CoordinatePixel(int x, int y) {
    return static_cast<uint16_t>((((x + 1) & 31) << 11) | (((y + 1) & 63) << 5) | 1);
}

}  // namespace kelvo::test

/*
 * Turns a BMP file into rows of RGB565 pixels, trusting nothing in the headers until it has been
 * measured against the file's real length. ReadBitmapFile first reads only the leading header
 * bytes, works out size, depth, row length and colour masks from them, and reads the rest once
 * those agree. Palette entries are converted to RGB565 up front, so indexed pixels become plain
 * lookups, while 16-bit and 32-bit pixels go through one Channel per colour. Each failure fills
 * the error text and returns before the output is touched.
 */
#include "media/BitmapFile.h"

#include <algorithm>

#include "base/Color.h"
#include "base/LittleEndian.h"
#include "system/InputFile.h"

namespace kelvo {

namespace {

uint32_t Le16(const uint8_t* p) { return LoadLe<uint16_t>(p); }
uint32_t Le32(const uint8_t* p) { return LoadLe<uint32_t>(p); }

// One channel of a bit-field pixel brought to 8 bits as SDL widens it
// (v * 255 / max, rounded down), so a 5-bit green becomes the 6 bits SDL
// made of it.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    explicit Channel(uint32_t m) : mask(m) {
        // A zero mask has no set bit to find, so the search below must be skipped; bits stays 0
        // and Expand gives 0 for that channel.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
    }
    uint32_t Expand(uint32_t pixel) const {
        const uint32_t v = (pixel & mask) >> shift;
        if (bits == 0) return 0;
        // With mask 0x03E0 shift and bits are both 5, so a field of 16 gives 16 * 255 / 31 = 131.
        // Fields of 8 bits or more keep their top 8 bits, which also keeps the shift of 1u below
        // 8.
        return bits >= 8 ? v >> (bits - 8) : v * 255 / ((1u << bits) - 1);
    }
};

}  // namespace

bool ReadBitmapFile(const std::string& path, BitmapPixels* out, std::string* error) {
    InputFile in;
    if (!in.Open(path, kMaxBitmapBytes)) {
        *error = "cannot read bitmap " + path + ": " + in.Why();
        return false;
    }
    const int64_t length = in.Size();
    // The file header and the largest info header (V5) that we read fields of.
    uint8_t h[14 + 124] = {};
    // A small file may be shorter than the header buffer, so later checks compare against got, not
    // the buffer's size.
    const int64_t got = std::min<int64_t>(length, sizeof h);
    if (!in.Read(h, static_cast<size_t>(got))) {
        *error = "cannot read bitmap " + path + ": " + in.Why();
        return false;
    }
    if (got < 30 || h[0] != 'B' || h[1] != 'M') {
        *error = "not a bitmap: " + path;
        return false;
    }
    const uint32_t dataOffset = Le32(h + 10);
    const uint32_t headerSize = Le32(h + 14);
    // Held in 64 bits so that negating the lowest 32-bit height and multiplying sides and row
    // lengths cannot overflow.
    int64_t w = 0, hgt = 0;
    uint32_t bpp = 0, compression = 0, paletteUsed = 0;
    int paletteEntryBytes = 4;
    if (headerSize == 12) {
        w = Le16(h + 18);
        hgt = static_cast<int16_t>(Le16(h + 20));
        bpp = Le16(h + 24);
        paletteEntryBytes = 3;
    } else if (headerSize >= 40 && got >= 54) {
        w = static_cast<int32_t>(Le32(h + 18));
        hgt = static_cast<int32_t>(Le32(h + 22));
        bpp = Le16(h + 28);
        compression = Le32(h + 30);
        paletteUsed = Le32(h + 46);
    } else {
        *error = "damaged bitmap header: " + path;
        return false;
    }
    const bool topDown = hgt < 0;
    if (topDown) hgt = -hgt;
    if (w <= 0 || hgt <= 0 || w > kMaxBitmapSide || hgt > kMaxBitmapSide) {
        *error = "bitmap of absurd size " + std::to_string(w) + " x " + std::to_string(hgt) + ": " + path;
        return false;
    }
    const bool bitfields = compression == 3 || compression == 6;
    if (!(compression == 0 || (bitfields && (bpp == 16 || bpp == 32)))) {
        *error = "unsupported bitmap (compression " + std::to_string(compression) + ", " + std::to_string(bpp) +
                 " bits): " + path;
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        *error = "unsupported bitmap depth " + std::to_string(bpp) + ": " + path;
        return false;
    }
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 *
    // 4 gives 12 bytes, not 9.
    const int64_t rowBytes = ((w * bpp + 31) / 32) * 4;
    if (int64_t{dataOffset} + rowBytes * hgt > length || dataOffset < 14 + headerSize) {
        *error = "truncated bitmap: " + path;
        return false;
    }

    // Colour masks: given after a 40-byte header, inside a longer one, or
    // the defaults of the plain layouts.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (bitfields) {
        if (14 + 40 + 12 > got || (headerSize == 40 && dataOffset < 14 + 40 + 12)) {
            *error = "damaged bitmap header: " + path;
            return false;
        }
        // Offset 54 is 14 + 40, so the masks sit at the same place whether they follow a 40-byte
        // header or belong to a longer one.
        for (int k = 0; k < 3; ++k) masks[k] = Le32(h + 54 + 4 * k);
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    // The header has vouched for the length: now the whole file.
    std::string file(reinterpret_cast<const char*>(h), static_cast<size_t>(got));
    if (!in.ReadRest(file)) {
        *error = "cannot read bitmap " + path + ": " + in.Why();
        return false;
    }
    const auto* bytesAt = reinterpret_cast<const uint8_t*>(file.data());

    // The palette lies between the headers (and masks) and the pixels.
    std::vector<uint16_t> palette;
    if (bpp <= 8) {
        const uint32_t most = 1u << bpp;
        // Zero, or a count not below the depth's limit, means a full palette: at 4 bits, 20
        // becomes 16.
        const uint32_t count = paletteUsed > 0 && paletteUsed < most ? paletteUsed : most;
        const int64_t at = 14 + int64_t{headerSize} + (bitfields ? 12 : 0);
        const int64_t bytes = int64_t{count} * paletteEntryBytes;
        if (at + bytes > dataOffset) {
            *error = "damaged bitmap palette: " + path;
            return false;
        }
        if (at + bytes > static_cast<int64_t>(file.size())) {
            *error = "truncated bitmap: " + path;
            return false;
        }
        const uint8_t* raw = bytesAt + at;
        // Sized for every index the depth can express, so a pixel naming an entry beyond count
        // reads 0 instead of running off the end.
        palette.assign(most, 0);
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t* e = raw + static_cast<size_t>(k) * paletteEntryBytes;
            palette[k] = PackRgb565(Rgb(e[2], e[1], e[0]));
        }
    }

    // Repeats the earlier length test against the bytes that actually arrived, since the pixel
    // loop indexes the buffer unchecked.
    if (int64_t{dataOffset} + rowBytes * hgt > static_cast<int64_t>(file.size())) {
        *error = "cannot read bitmap " + path + ": the file ended early";
        return false;
    }
    const uint8_t* data = bytesAt + dataOffset;

    out->width = static_cast<int32_t>(w);
    out->height = static_cast<int32_t>(hgt);
    out->pixels.assign(static_cast<size_t>(w * hgt), 0);
    for (int64_t y = 0; y < hgt; ++y) {
        // Bottom-up files store the last row first: with 10 rows, output row 0 comes from stored
        // row 9.
        const uint8_t* row = data + (topDown ? y : hgt - 1 - y) * rowBytes;
        uint16_t* dst = out->pixels.data() + y * w;
        for (int64_t x = 0; x < w; ++x) {
            switch (bpp) {
                // The leftmost pixel is the highest bit: x = 10 takes byte 1, shifted right by 5.
                case 1: dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
                case 4: dst[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15]; break;
                case 8: dst[x] = palette[row[x]]; break;
                case 16: {
                    const uint32_t p = Le16(row + 2 * x);
                    dst[x] = PackRgb565(Rgb(red.Expand(p), green.Expand(p), blue.Expand(p)));
                    break;
                }
                case 24: dst[x] = PackRgb565(Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x])); break;
                default: {
                    const uint32_t p = Le32(row + 4 * x);
                    dst[x] = PackRgb565(Rgb(red.Expand(p), green.Expand(p), blue.Expand(p)));
                    break;
                }
            }
        }
    }
    return true;
}

}  // namespace kelvo

// Our bitmap reader against SDL's: every layout it takes loads to the very
// RGB565 pixels SDL_LoadBMP and a conversion to RGB565 give, so moving the
// reading out of SDL changed no picture; the 13 shipped bitmaps too. What it
// does not take is refused with the file named.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "media/BitmapFile.h"
#include "platform/sdl/SdlPtr.h"
#include "tests/support/TestFolder.h"

namespace kelvo {
namespace {

// Each generated layout goes round the same path: MakeBitmap turns a Layout into the bytes of a
// file, the test writes them to its folder, and SdlPixels and ReadBitmapFile read that one file,
// so that size and pixels can be compared. The shipped assets skip the generator and go straight
// to the two readers. The refusal test takes generated files, changes a byte in each, and looks
// for the path and a telling phrase in the error. The generator starts from a fixed seed, so a
// failing layout fails again with the same bytes.
struct Layout {
    const char* name;
    int bpp;
    int headerSize;        // 12, 40 or 108
    uint32_t compression;  // 0 plain, 3 bit fields
    bool topDown;
    uint32_t masks[3];
};

// A w x h file of the layout whose pixels come from a small generator:
// palette indices for 1 to 8 bits, raw pixel values otherwise.
std::string MakeBitmap(const Layout& l, int w, int h) {
    std::string b;
    auto put16 = [&](uint32_t v) {
        b.push_back(static_cast<char>(v & 255));
        b.push_back(static_cast<char>((v >> 8) & 255));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const int paletteCount = l.bpp <= 8 ? 1 << l.bpp : 0;
    // Palette entries are three bytes after the 12-byte header and four, the last one 0, after the
    // longer ones.
    const int entry = l.headerSize == 12 ? 3 : 4;
    // Only the 40-byte header has its masks behind it. The 108-byte one holds them within its own
    // size, so counting them here too would put the pixel offset 12 bytes too far.
    const int masksBytes = l.compression == 3 && l.headerSize == 40 ? 12 : 0;
    // Bits rounded up to whole 4-byte units. 13 pixels of 24 bits are 312 bits, (312 + 31) / 32 =
    // 10 units, so 40 bytes, of which 39 hold pixels.
    const int rowBytes = (w * l.bpp + 31) / 32 * 4;
    // For the 8-bit palette behind a 40-byte header this is 14 + 40 + 0 + 256 * 4 = 1078. It has
    // to match what is appended below, as nothing checks it against b.size().
    const uint32_t offset = 14 + l.headerSize + masksBytes + paletteCount * entry;
    b += "BM";
    put32(offset + static_cast<uint32_t>(rowBytes * h));
    put32(0);
    put32(offset);
    put32(static_cast<uint32_t>(l.headerSize));
    if (l.headerSize == 12) {
        put16(static_cast<uint32_t>(w));
        put16(static_cast<uint32_t>(h));
        put16(1);
        put16(static_cast<uint32_t>(l.bpp));
    } else {
        put32(static_cast<uint32_t>(w));
        // A negative height marks the top row as coming first: 5 rows are stored as -5,
        // 0xFFFFFFFB.
        put32(static_cast<uint32_t>(l.topDown ? -h : h));
        put16(1);
        put16(static_cast<uint32_t>(l.bpp));
        put32(l.compression);
        put32(static_cast<uint32_t>(rowBytes * h));
        put32(2835);
        put32(2835);
        put32(0);
        put32(0);
        // The masks land at byte 54, the same place they take behind a 40-byte header; zeros then
        // fill the header up to its stated size.
        if (l.headerSize > 40) {
            for (uint32_t m : l.masks) put32(m);
            put32(0);  // alpha mask
            while (static_cast<int>(b.size()) < 14 + l.headerSize) b.push_back(0);
        }
    }
    if (masksBytes) {
        for (uint32_t m : l.masks) put32(m);
    }
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, the lowest simply alternating, which
        // would make the 1-bit picture plain stripes. Dropping eight bits avoids that, and leaves
        // values of 24 bits.
        return seed >> 8;
    };
    for (int k = 0; k < paletteCount; ++k) {
        const uint32_t c = next();
        b.push_back(static_cast<char>(c & 255));
        b.push_back(static_cast<char>((c >> 8) & 255));
        b.push_back(static_cast<char>((c >> 16) & 255));
        if (entry == 4) b.push_back(0);
    }
    for (int y = 0; y < h; ++y) {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < w; ++x) {
            const uint32_t v = next();
            switch (l.bpp) {
                // The leftmost pixel sits in the highest bit: x = 0 goes to bit 7 of byte 0, x =
                // 12 to bit 3 of byte 1.
                case 1: row[x / 8] = static_cast<char>(row[x / 8] | ((v & 1) << (7 - x % 8))); break;
                case 4: row[x / 2] = static_cast<char>(row[x / 2] | ((v & 15) << (x % 2 ? 0 : 4))); break;
                case 8: row[x] = static_cast<char>(v & 255); break;
                case 16:
                    row[2 * x] = static_cast<char>(v & 255);
                    // The mask keeps the top bit 0, the one bit that 555 pixels do not use.
                    row[2 * x + 1] = static_cast<char>((v >> 8) & 127);
                    break;
                default:
                    // Low byte first. At 32 bits the fourth byte is always 0, since v has only 24
                    // bits.
                    for (int k = 0; k < l.bpp / 8; ++k)
                        row[l.bpp / 8 * x + k] = static_cast<char>((v >> (8 * k)) & 255);
            }
        }
        b += row;
    }
    return b;
}

// SDL's reading of the file, converted to RGB565 as the game used to load it.
std::vector<uint16_t> SdlPixels(const std::string& path, int* w, int* h) {
    const sdl::SurfacePtr loaded(SDL_LoadBMP(path.c_str()));
    // On failure the result is empty and w and h keep the caller's values, so callers have to look
    // at the vector first.
    if (!loaded) return {};
    const sdl::SurfacePtr s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB565, 0));
    if (!s) return {};
    *w = s->w;
    *h = s->h;
    std::vector<uint16_t> out;
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may be more than two per pixel of width, so the step is made
        // on a byte pointer and only s->w pixels are taken from each row.
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST(BitmapFile, EveryLayoutLoadsAsSdlLoadsIt) {
    const Layout layouts[] = {
        {"24-bit", 24, 40, 0, false, {}},
        {"24-bit top-down", 24, 40, 0, true, {}},
        {"24-bit core header", 24, 12, 0, false, {}},
        {"32-bit", 32, 40, 0, false, {}},
        {"16-bit 555", 16, 40, 0, false, {}},
        {"16-bit 565 fields", 16, 40, 3, false, {0xF800, 0x07E0, 0x001F}},
        {"32-bit fields", 32, 40, 3, false, {0xFF0000, 0xFF00, 0xFF}},
        {"32-bit fields, V4 header", 32, 108, 3, false, {0xFF0000, 0xFF00, 0xFF}},
        {"8-bit palette", 8, 40, 0, false, {}},
        {"8-bit core palette", 8, 12, 0, false, {}},
        {"4-bit palette", 4, 40, 0, false, {}},
        {"1-bit palette", 1, 40, 0, false, {}},
    };
    test::TestFolder folder(false);
    for (const Layout& l : layouts) {
        // An odd width, so rows carry padding.
        const std::string path = folder.File("layout.bmp");
        test::WriteFile(path, MakeBitmap(l, 13, 5));
        int w = 0, h = 0;
        const std::vector<uint16_t> expected = SdlPixels(path, &w, &h);
        // Without this stop, two readers that both gave nothing would compare as equal.
        ASSERT_FALSE(expected.empty()) << l.name << ": " << SDL_GetError();
        BitmapPixels ours;
        std::string error;
        ASSERT_TRUE(ReadBitmapFile(path, &ours, &error)) << l.name << ": " << error;
        EXPECT_EQ(ours.width, w) << l.name;
        EXPECT_EQ(ours.height, h) << l.name;
        EXPECT_EQ(ours.pixels, expected) << l.name;
    }
}

TEST(BitmapFile, TheShippedBitmapsLoadAsSdlLoadsThem) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KELVO_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".bmp") continue;
        ++count;
        int w = 0, h = 0;
        const std::vector<uint16_t> expected = SdlPixels(entry.path().string(), &w, &h);
        BitmapPixels ours;
        std::string error;
        ASSERT_TRUE(ReadBitmapFile(entry.path().string(), &ours, &error)) << error;
        EXPECT_EQ(ours.width, w) << entry.path();
        EXPECT_EQ(ours.pixels, expected) << entry.path();
    }
    // Keeps the test from passing on an empty folder, where the loop would compare nothing. The
    // number has to follow when a bitmap is added to or taken from the assets.
    EXPECT_EQ(count, 13);
}

TEST(BitmapFile, RefusesWhatItCannotReadNamingTheFile) {
    test::TestFolder folder(false);
    std::string rle = MakeBitmap({"8-bit", 8, 40, 0, false, {}}, 4, 2);
    // Byte 30 is the low byte of the compression field, 16 bytes into the header that starts at
    // 14.
    rle[30] = 1;  // run-length compressed
    std::string depth = MakeBitmap({"24-bit", 24, 40, 0, false, {}}, 4, 2);
    // Byte 28 is the low byte of the bits per pixel, which turns 24 into 7.
    depth[28] = 7;
    std::string palette = MakeBitmap({"8-bit", 8, 40, 0, false, {}}, 4, 2);
    palette[10] = 60;  // the pixels would start inside the palette
    const struct {
        const char* name;
        std::string contents;
        const char* says;
    } cases[] = {
        {"rle.bmp", rle, "compression 1"},
        {"depth.bmp", depth, "depth 7"},
        {"palette.bmp", palette, "bitmap"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        test::WriteFile(path, c.contents);
        BitmapPixels out;
        std::string error;
        EXPECT_FALSE(ReadBitmapFile(path, &out, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kelvo

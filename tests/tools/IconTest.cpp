// The desktop icon: the committed dist/icons are what the assets tool draws,
// each a well-formed PNG whose pixels show a tile with transparent corners
// and the ship in the middle.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AssetWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG numbers have the high byte first. Each byte is widened before its shift, so a top byte of
// 0x80 or more does not overflow an int.
std::uint32_t Be32(const Bytes& b, size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

// Bitwise, unlike the encoder's table, so the two do not share a mistake.
std::uint32_t Crc(const std::uint8_t* p, size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction makes a mask from the low bit, all ones for 1 and zero for 0, so the
        // constant is applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// At does not check its position, so callers make sure of the size of rgba first.
struct Image {
    std::uint32_t width = 0, height = 0;
    Bytes rgba;
    const std::uint8_t* At(std::uint32_t x, std::uint32_t y) const { return &rgba[(y * width + x) * 4]; }
};

// Reads the chunks, checks every CRC, and takes the pixels out of a zlib
// stream of stored blocks with unfiltered rows.
Image Decode(const Bytes& png) {
    Image img;
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() > 8 && Bytes(png.begin(), png.begin() + 8) == signature);
    Bytes idat;
    std::vector<std::string> types;
    // A chunk is a 4-byte length, a 4-byte type, n bytes of data and a 4-byte CRC, 12 + n in all.
    // An IHDR of 13 bytes at 8 puts the next chunk at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = Be32(png, at);
        // The length comes from the file, so it is checked before anything it leads to is read.
        if (at + 12 + n > png.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            return img;
        }
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        types.push_back(type);
        // The CRC covers type and data but not the length, hence the start at at + 4 and the n + 4
        // bytes.
        EXPECT_EQ(Crc(&png[at + 4], n + 4), Be32(png, at + 8 + n)) << type;
        if (type == "IHDR") {
            img.width = Be32(png, at + 8);
            img.height = Be32(png, at + 12);
            EXPECT_EQ(png[at + 16], 8) << "bit depth";
            EXPECT_EQ(png[at + 17], 6) << "RGBA";
        }
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + static_cast<long>(at) + 8,
                        png.begin() + static_cast<long>(at + 8 + n));
        at += 12 + n;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Two header bytes and four of checksum are the least a zlib stream has; less could not be
    // indexed below.
    if (idat.size() < 6) return img;
    // Read as one number the two header bytes must divide by 31: 0x78 0x01 is 30721, or 31 * 991.
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0) << "zlib header check";
    Bytes raw;
    size_t at = 2;
    for (bool last = false; !last && at + 5 <= idat.size();) {
        // The low bit marks the last block and ends the loop. The other bits must be zero, which
        // means stored, as nothing here can decompress.
        last = idat[at] & 1;
        EXPECT_EQ(idat[at] >> 1, 0) << "a stored block";
        const size_t n = idat[at + 1] | (idat[at + 2] << 8);
        // The length is followed by its complement, both low byte first, so a wrong offset shows
        // up here.
        EXPECT_EQ(n ^ 0xFFFFu, static_cast<size_t>(idat[at + 3] | (idat[at + 4] << 8)));
        raw.insert(raw.end(), idat.begin() + static_cast<long>(at) + 5, idat.begin() + static_cast<long>(at + 5 + n));
        at += 5 + n;
    }
    std::uint32_t s1 = 1, s2 = 0;
    for (const std::uint8_t b : raw) {
        // Adler-32 keeps a running sum of the bytes and a sum of those sums, each modulo 65521.
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    // The loop left at just behind the last block, where the checksum stands, high byte first
    // unlike the block lengths.
    EXPECT_EQ(Be32(idat, at), (s2 << 16) | s1) << "Adler-32";
    // Each row has one filter byte before its pixels, so 16 pixels take 65 bytes.
    const size_t row = 1 + size_t{img.width} * 4;
    EXPECT_EQ(raw.size(), row * img.height);
    // Returning without pixels makes the caller's check on the size of rgba fail before At is
    // used.
    if (raw.size() != row * img.height) return img;
    for (std::uint32_t y = 0; y < img.height; ++y) {
        EXPECT_EQ(raw[y * row], 0) << "row " << y << " is filtered";
        img.rgba.insert(img.rgba.end(), raw.begin() + static_cast<long>(y * row + 1),
                        raw.begin() + static_cast<long>((y + 1) * row));
    }
    return img;
}

TEST(Icon, TheCommittedIconsAreWhatTheToolDraws) {
    const std::vector<kelvo::assets::AssetFile> files = kelvo::assets::GenerateDesktopFiles();
    // A loop over an empty list would pass without testing anything; this count rules that out.
    ASSERT_EQ(files.size(), std::size(kelvo::assets::kIconSizes));
    for (const auto& file : files) {
        std::ifstream in(std::filesystem::path(KELVO_SOURCE_DIR) / "dist" / file.name, std::ios::binary);
        ASSERT_TRUE(in) << "dist/" << file.name << " is missing";
        const Bytes committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(committed == file.bytes)
            << "dist/" << file.name << " is stale: run kelvo_assets assets dist (see tools/assets/README.md)";
    }
}

// Every size, in its own hicolor folder: a tile with transparent corners,
// opaque towards its edges, a light hull in the middle on dark space.
TEST(Icon, EverySizeIsATileWithTransparentCornersAndTheShipInTheMiddle) {
    const std::vector<kelvo::assets::AssetFile> files = kelvo::assets::GenerateDesktopFiles();
    ASSERT_EQ(files.size(), std::size(kelvo::assets::kIconSizes));
    for (size_t k = 0; k < files.size(); ++k) {
        // Names and sizes are matched by position, so the generator must keep the order of
        // kIconSizes.
        const std::uint32_t n = static_cast<std::uint32_t>(kelvo::assets::kIconSizes[k]);
        SCOPED_TRACE(files[k].name);
        const std::string folder = std::to_string(n) + "x" + std::to_string(n);
        EXPECT_EQ(files[k].name, "icons/hicolor/" + folder + "/apps/kelvo.png");
        const Image img = Decode(files[k].bytes);
        ASSERT_EQ(img.width, n);
        ASSERT_EQ(img.height, n);
        ASSERT_EQ(img.rgba.size(), size_t{n} * n * 4u);
        // Positions on the 128-pixel drawing, scaled to this size.
        auto at = [&](std::uint32_t x, std::uint32_t y) { return img.At(x * n / 128, y * n / 128); };
        // Scaling rounds down, so 127 stays inside the picture: at 48 pixels it becomes 127 * 48 /
        // 128 = 47.
        for (auto [x, y] : {std::pair{0u, 0u}, {127u, 0u}, {0u, 127u}, {127u, 127u}}) {
            EXPECT_EQ(at(x, y)[3], 0) << x << ", " << y << " should be transparent";
        }
        for (auto [x, y] : {std::pair{64u, 10u}, {10u, 64u}, {117u, 64u}, {64u, 117u}}) {
            EXPECT_EQ(at(x, y)[3], 255) << x << ", " << y << " should be the tile";
        }
        const std::uint8_t* hull = at(64, 80);
        // The three channels are added up, so the bounds are a mean above 120 for the hull and
        // below 80 for the space.
        EXPECT_GT(hull[0] + hull[1] + hull[2], 3 * 120);
        const std::uint8_t* space = at(64, 16);
        EXPECT_LT(space[0] + space[1] + space[2], 3 * 80);
    }
}

}  // namespace

// Bitmap files read without any library: the Windows BMP layout (12-byte
// and 40-byte-or-longer headers, bottom-up or top-down rows) with 1, 4 and 8
// bits of palette, or 16, 24 and 32 bits of colour, plain or with bit-field
// masks. Compressed files are refused. The pixels come out in RGB565, top
// row first, each channel cut to its bits as the game's colours are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct BitmapPixels {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> pixels;  // width * height, row after row
};

// The largest side a bitmap or a surface may have.
constexpr int32_t kMaxBitmapSide = 16384;
// The largest bitmap those sides allow, at 32 bits a pixel, is 1 GiB; with
// room for its headers and palette, no longer file is a bitmap.
constexpr int64_t kMaxBitmapBytes = int64_t{kMaxBitmapSide} * kMaxBitmapSide * 4 + (int64_t{1} << 20);

// Reads the file into out. Returns false with a message naming the file when
// it is missing, unreadable, not a regular file, not a bitmap, damaged,
// truncated, compressed or of absurd size; the header is checked against the
// file's length before anything of the size it claims is read or allocated.
bool ReadBitmapFile(const std::string& path, BitmapPixels* out, std::string* error);

}  // namespace kelvo

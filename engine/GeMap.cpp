#include "engine/GeMap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "base/LittleEndian.h"
#include "base/Numeric.h"
#include "system/FileReplacement.h"
#include "system/InputFile.h"

namespace kelvo {

namespace {

constexpr int64_t kHeaderBytes = 8;
constexpr size_t kChunkCells = 16384;
// The format's own bound: a header and at most INT32_MAX cells of 4 bytes.
constexpr int64_t kMaxMapFileBytes = kHeaderBytes + 4 * int64_t{INT32_MAX};

// A map's numbers are 32-bit two's complement, little-endian.
int32_t DecodeLe32(const unsigned char* p) { return static_cast<int32_t>(LoadLe<uint32_t>(p)); }
void EncodeLe32(int32_t v, unsigned char* p) { StoreLe(static_cast<uint32_t>(v), p); }

// Left and up: the offset goes back by the amount and stops at the map's
// first column or row; false when it had to stop.
bool ScrollBack(int32_t& offset, int32_t amount) {
    offset = Lng(offset) - amount;
    if (offset < 0) {
        offset = 0;
        return false;
    }
    return true;
}

}  // namespace

bool GeMap::ScrollRight(int32_t lAmount) {
    lOffsetX = Lng(lOffsetX) + lAmount;
    const Lng full = Lng(lTileSizeX) * width_;
    if (full - lOffsetX >= lVisibleWidth) return true;
    // A map narrower than the view stays at its left edge.
    lOffsetX = full < lVisibleWidth ? 0 : full - lVisibleWidth;
    return false;
}

bool GeMap::ScrollLeft(int32_t lAmount) { return ScrollBack(lOffsetX, lAmount); }

bool GeMap::ScrollDown(int32_t lAmount) {
    lOffsetY = Lng(lOffsetY) + lAmount;
    const Lng full = Lng(lTileSizeY) * height_;
    if (full - lOffsetY >= lVisibleHeight) return true;
    // No special case for a map lower than the view: the offset goes
    // negative and the map's bottom row stays on the view's bottom edge.
    lOffsetY = full - lVisibleHeight;
    return false;
}

bool GeMap::ScrollUp(int32_t lAmount) { return ScrollBack(lOffsetY, lAmount); }

bool GeMap::CreateMap(int32_t lWidth, int32_t lHeight) {
    if (lWidth < 0 || lHeight < 0) return false;
    const int64_t count = int64_t{lWidth} * lHeight;
    if (count > INT32_MAX) return false;
    try {
        std::vector<int32_t> cells(static_cast<size_t>(count), 0);
        cells_.swap(cells);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width_ = lWidth;
    height_ = lHeight;
    return true;
}

int32_t GeMap::GetTile(int32_t lx, int32_t ly) const {
    if (lx > 0 && lx <= width_ && ly > 0 && ly <= height_) {
        return cells_[static_cast<size_t>((int64_t{ly} - 1) * width_ + (lx - 1))];
    }
    return 0;
}

void GeMap::SetTile(int32_t lx, int32_t ly, int32_t lTile) {
    if (lx >= 1 && lx <= width_ && ly >= 1 && ly <= height_) {
        cells_[static_cast<size_t>((int64_t{ly} - 1) * width_ + (lx - 1))] = lTile;
    }
}

bool GeMap::SaveMap(const std::string& sFilename) const {
    // The new file is never longer than its map, and a failed write leaves
    // the old file whole.
    FileReplacement file(sFilename);
    unsigned char buffer[kChunkCells * 4];
    EncodeLe32(width_, buffer);
    EncodeLe32(height_, buffer + 4);
    bool written = file.Write(reinterpret_cast<const char*>(buffer), kHeaderBytes);
    for (size_t at = 0; written && at < cells_.size(); at += kChunkCells) {
        const size_t n = std::min(kChunkCells, cells_.size() - at);
        for (size_t k = 0; k < n; ++k) EncodeLe32(cells_[at + k], buffer + 4 * k);
        written = file.Write(reinterpret_cast<const char*>(buffer), 4 * n);
    }
    return written && file.Commit();
}

bool GeMap::LoadMap(const std::string& sFilename) {
    // The file is outside input: its header is checked against its length
    // before anything is allocated, and the map changes only when the whole
    // file has been read.
    InputFile f;
    if (!f.Open(sFilename, kMaxMapFileBytes)) return false;
    const int64_t length = f.Size();
    unsigned char header[kHeaderBytes];
    if (length < kHeaderBytes || !f.Read(header, kHeaderBytes)) return false;
    const int32_t width = DecodeLe32(header);
    const int32_t height = DecodeLe32(header + 4);
    if (width < 0 || height < 0) return false;
    const int64_t count = int64_t{width} * height;
    if (count > INT32_MAX || kHeaderBytes + 4 * count > length) return false;

    std::vector<int32_t> cells;
    try {
        cells.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The file may have shrunk since its length was taken.
    if (!cells.empty() && !f.Read(cells.data(), 4 * cells.size())) return false;
    if constexpr (std::endian::native != std::endian::little) {
        for (auto& c : cells) c = DecodeLe32(reinterpret_cast<const unsigned char*>(&c));
    }
    cells_.swap(cells);
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace kelvo

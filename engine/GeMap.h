// A tile map: a grid of tile numbers with a scroll position in pixels and the
// name of the surface that holds the tile images, saved to and loaded from a
// small file of little-endian 32-bit integers (width, height, then the cells
// row by row from the top).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class GeMap {
public:
    int32_t lTileSizeX = 0;
    int32_t lTileSizeY = 0;
    std::string sTileSurface;
    int32_t lOffsetX = 0;
    int32_t lOffsetY = 0;
    int32_t lVisibleHeight = 0;
    int32_t lVisibleWidth = 0;

    // Each moves the scroll position; false when it was clamped at an edge.
    // An overflow of the 32-bit arithmetic throws GameFailure.
    bool ScrollRight(int32_t lAmount);
    bool ScrollLeft(int32_t lAmount);
    bool ScrollDown(int32_t lAmount);
    bool ScrollUp(int32_t lAmount);

    int32_t lWidth() const { return width_; }
    int32_t lHeight() const { return height_; }

    // An empty map of that many tiles, every cell 0; false (and the map
    // unchanged) for a negative size or one whose cell count overflows.
    bool CreateMap(int32_t lWidth, int32_t lHeight);
    // Column lx, row ly, both from 1; 0 outside the map.
    int32_t GetTile(int32_t lx, int32_t ly) const;
    // Does nothing outside the map.
    void SetTile(int32_t lx, int32_t ly, int32_t lTile);

    // Replaces the file whole; false on any failure, the old file then kept.
    bool SaveMap(const std::string& sFilename) const;
    // False, with the map unchanged, for a missing, short or damaged file.
    bool LoadMap(const std::string& sFilename);

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> cells_;
};

}  // namespace kelvo

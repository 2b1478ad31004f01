// Where on a tile surface the image of each tile number lies: tiles of one
// size laid out in rows across the surface, tile 0 at its top-left corner.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvo {

class GeTileDescriptor {
public:
    // Offsets of tiles 0 to lNumberOfTiles - 1; the table also holds entry
    // lNumberOfTiles, left at (0, 0). Throws GameFailure when lNumberOfTiles
    // is below 1, lWidth or lHeight is 0, or the arithmetic overflows; the
    // previous table is then kept.
    void CreateOffsets(int32_t lNumberOfTiles, int32_t lWidth, int32_t lHeight, int32_t lSurfaceWidth,
                       int32_t lSurfaceHeight);
    // Throw GameFailure for a number outside 0 to lNumberOfTiles.
    int32_t GetXOffset(int32_t lTileNum) const;
    int32_t GetYOffset(int32_t lTileNum) const;

private:
    std::vector<int32_t> x_;
    std::vector<int32_t> y_;
};

}  // namespace kelvo

/*
 * Builds two parallel tables, indexed by tile number, with the left and top of each tile image on
 * its surface. CreateOffsets must run before the first lookup, because an empty table rejects
 * every number.
 */
#include "engine/GeTileDescriptor.h"

#include <new>
#include <stdexcept>
#include <string>

#include "base/Failure.h"
#include "base/Numeric.h"

namespace kelvo {

void GeTileDescriptor::CreateOffsets(int32_t lNumberOfTiles, int32_t lWidth, int32_t lHeight, int32_t lSurfaceWidth,
                                     int32_t lSurfaceHeight) {
    // The filling loop always writes entry 0 and stops only when it reaches
    // lNumberOfTiles, so fewer than one tile runs off the end of the table.
    if (lNumberOfTiles < 1) {
        throw GameFailure("tile count out of range: " + std::to_string(lNumberOfTiles));
    }
    const int32_t perRow = IntDiv32(lSurfaceWidth, lWidth, "tiles per row");
    // Called for its check alone, which rejects a tile height of 0; the row count itself limits
    // nothing below.
    IntDiv32(lSurfaceHeight, lHeight, "tile rows");
    // A partial tile at the right edge is not counted. A surface 100 wide with tiles 32 wide has 3
    // per row, so lastCol is 2 and tile 4 lies in column 1 of row 1, at x 32.
    const int32_t lastCol = Lng(perRow) - 1;

    // Built aside and swapped in, so a failure keeps the previous table.
    std::vector<int32_t> xs, ys;
    try {
        xs.assign(static_cast<size_t>(lNumberOfTiles) + 1, 0);
        ys.assign(static_cast<size_t>(lNumberOfTiles) + 1, 0);
    } catch (const std::bad_alloc&) {
        throw GameFailure("no memory for " + std::to_string(lNumberOfTiles) + " tile offsets");
    } catch (const std::length_error&) {
        throw GameFailure("no memory for " + std::to_string(lNumberOfTiles) + " tile offsets");
    }
    int32_t col = 0, row = 0;
    for (int32_t k = 0; k < lNumberOfTiles; ++k) {
        xs[static_cast<size_t>(k)] = Lng(col) * lWidth;
        ys[static_cast<size_t>(k)] = Lng(row) * lHeight;
        col = Lng(col) + 1;
        if (col > lastCol) {
            col = 0;
            row = Lng(row) + 1;
        }
    }
    // Both tables change together, so x_ and y_ have the same length and accept the same tile
    // numbers.
    x_.swap(xs);
    y_.swap(ys);
}

namespace {

int32_t Entry(const std::vector<int32_t>& table, int32_t lTileNum) {
    if (lTileNum < 0 || static_cast<size_t>(lTileNum) >= table.size()) {
        // The size is made signed before 1 is taken off, so an empty table reads as "0..-1" and
        // not as a huge number.
        throw GameFailure("tile number out of range: " + std::to_string(lTileNum) + " of 0.." +
                          std::to_string(static_cast<int64_t>(table.size()) - 1));
    }
    return table[static_cast<size_t>(lTileNum)];
}

}  // namespace

int32_t GeTileDescriptor::GetXOffset(int32_t lTileNum) const { return Entry(x_, lTileNum); }

int32_t GeTileDescriptor::GetYOffset(int32_t lTileNum) const { return Entry(y_, lTileNum); }

}  // namespace kelvo

// Drawing a tile map over the screen from a point to the right and bottom
// edges: the opaque copy for a background, the colour-keyed one for a layer
// over another background.
#include <algorithm>
#include <string>

#include "base/Numeric.h"
#include "engine/Ge2DEngine.h"
#include "engine/GeMap.h"
#include "engine/GeTileDescriptor.h"

namespace kelvo {

namespace {

// The tile holding map pixel `offset` and where that pixel lies in it, both
// rounded toward minus infinity: a negative scroll position (a map lower
// than its view) then still starts with a tile that covers the first
// screen pixel, which a division toward zero would leave bare.
struct TileStart {
    int32_t index;   // from 1
    int32_t within;  // 0 to size - 1 for a positive size
};

TileStart StartOf(int32_t offset, int32_t size, const char* what) {
    int64_t q = IntDiv32(offset, size, what);
    if (int64_t{offset} % size != 0 && ((offset < 0) != (size < 0))) --q;
    return TileStart{CheckedCast<int32_t>(q + 1, what), CheckedCast<int32_t>(int64_t{offset} - q * size, what)};
}

// One tile more than whole tiles fit across the screen, for the partly
// visible ones, and more still when a tile size that does not divide the
// screen would otherwise leave a strip bare at the right or bottom edge.
int32_t TileCount(int32_t screen, int32_t base, int32_t size, const char* what) {
    int64_t count = IntDiv32(screen, size, what) + int64_t{1};
    if (size > 0 && int64_t{screen} > base) {
        count = std::max(count, (int64_t{screen} - base + size - 1) / size);
    }
    return CheckedCast<int32_t>(count, what);
}

}  // namespace

void Ge2DEngine::DrawMap(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly) {
    DrawMapTiles(oMap, oTileDesc, lx, ly, false);
}

void Ge2DEngine::DrawMap2(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly) {
    DrawMapTiles(oMap, oTileDesc, lx, ly, true);
}

void Ge2DEngine::DrawMapTiles(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly, bool keyed) {
    if (!oBackBuffer) throw GameFailure("DrawMap without a display");
    const int32_t tw = oMap.lTileSizeX, th = oMap.lTileSizeY;
    const TileStart startX = StartOf(oMap.lOffsetX, tw, "DrawMap tile width");
    const TileStart startY = StartOf(oMap.lOffsetY, th, "DrawMap tile height");
    const int32_t baseX = Lng(lx) - startX.within;
    const int32_t baseY = Lng(ly) - startY.within;
    CreateSpriteInto(mapTile_, oMap.sTileSurface, 0, 0, tw, th);
    const int32_t cols = TileCount(resX_, baseX, tw, "DrawMap columns");
    const int32_t rows = TileCount(resY_, baseY, th, "DrawMap rows");
    const Surface* surface = FindSurface(oMap.sTileSurface);
    if (!surface) throw GameFailure("DrawMap: no surface registered as \"" + oMap.sTileSurface + "\"");

    GeSprite& t = mapTile_;
    for (int32_t row = 1; row <= rows; ++row) {
        for (int32_t col = 1; col <= cols; ++col) {
            const int32_t n = oMap.GetTile(Lng(startX.index) + (col - 1), Lng(startY.index) + (row - 1));
            t.lOffsetX = oTileDesc.GetXOffset(n);
            t.lOffsetY = oTileDesc.GetYOffset(n);
            t.lx = baseX + Lng(col - 1) * tw;
            t.ly = baseY + Lng(row - 1) * th;

            Rect s{t.lOffsetX, t.lOffsetY, Lng(t.lOffsetX) + t.lWidth, Lng(t.lOffsetY) + t.lHeight};
            int32_t px = t.lx, py = t.ly;
            const int32_t r = Lng(t.lx) + t.lWidth;
            const int32_t b = Lng(t.ly) + t.lHeight;
            if (t.lx < 0) {
                px = 0;
                s.left = Lng(s.left) - t.lx;
            }
            if (t.ly < 0) {
                py = 0;
                s.top = Lng(s.top) - t.ly;
            }
            if (r > resX_) s.right = Lng(s.right) - (Lng(r) - resX_);
            if (b > resY_) s.bottom = Lng(s.bottom) - (Lng(b) - resY_);

            // A tile wholly off the screen has an empty source rectangle
            // after the clip, and both copies draw nothing for it.
            if (keyed) {
                oBackBuffer->BltKeyed(Rect{px, py, std::min(r, resX_), std::min(b, resY_)}, *surface, s);
            } else {
                oBackBuffer->BltFast(px, py, *surface, s);
            }
        }
    }
}

}  // namespace kelvo

// The engine's central object: it owns the display, the back buffer the game
// draws on, the frame-rate counter and the registry of named surfaces, and it
// draws sprites and tile maps.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GeSprite.h"
#include "engine/GeSurface.h"
#include "platform/Platform.h"

namespace kelvo {

class GeMap;
class GeTileDescriptor;

class Ge2DEngine {
public:
    explicit Ge2DEngine(Platform& platform) : platform_(platform) {}

    // The back buffer all drawing of a frame goes to; null before Init and
    // after Done.
    Surface* oBackBuffer = nullptr;
    // Millisecond tick at which the running frame-rate window began.
    int32_t lTimer = 0;

    void InitFPS();
    int32_t FPS();
    // Takes the display; false on any failure. Fullscreen is accepted but
    // the display is always taken whole.
    bool Init(int32_t ResX, int32_t ResY, int32_t BPP, bool Fullscreen);
    // With lRight, nothing of the text is drawn at or right of that column.
    void PlotText(const std::string& sText, int32_t lx, int32_t ly, int32_t lColor, int32_t lRight = INT32_MAX);
    void Clear(int32_t lColor);
    void Flip();
    void Done();

    bool LoadSurface(const std::string& sName, const std::string& sFilename, int32_t lw, int32_t lh, int32_t lColorkey);
    bool KillSurface(const std::string& sName);
    // lx, ly are the source rectangle's left and top on the surface.
    std::shared_ptr<GeSprite> CreateSprite(const std::string& sSurfaceName, int32_t lx, int32_t ly, int32_t lw,
                                           int32_t lh);
    // The same fields on a sprite the caller reuses, so drawing a picture
    // per frame allocates nothing; the screen position is (0, 0) again.
    static void CreateSpriteInto(GeSprite& into, std::string_view sSurfaceName, int32_t sourceLeft, int32_t sourceTop,
                                 int32_t sourceWidth, int32_t sourceHeight);
    // Never reports: a sprite that cannot be drawn draws nothing.
    void DrawSprite(const GeSprite& aSprite);

    // The map's scroll position at the screen point (lx, ly), on to the
    // right and bottom edges: DrawMap copies the tiles opaquely, DrawMap2
    // leaves the tile surface's colour key transparent (a layer over another).
    void DrawMap(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly);
    void DrawMap2(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly);

    int32_t ResX() const { return resX_; }
    int32_t ResY() const { return resY_; }
    // The surface registered under the name (any letter case), or null.
    Surface* FindSurface(std::string_view name) const;
    // The reason the last LoadSurface failed, naming the file.
    const std::string& LastLoadError() const { return lastLoadError_; }
    int32_t SurfaceCount() const { return static_cast<int32_t>(surfaces_.size()); }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<GeSurface> surface;
    };
    void DrawMapTiles(GeMap& oMap, GeTileDescriptor& oTileDesc, int32_t lx, int32_t ly, bool keyed);

    Platform& platform_;
    int32_t resX_ = 0, resY_ = 0, bpp_ = 0;
    bool fullscreen_ = false;
    int16_t iFrameCount_ = 0;
    int16_t iFPS_ = 0;
    std::vector<Entry> surfaces_;
    std::string lastLoadError_;
    // The work sprite of DrawMap and DrawMap2, reused so a map drawn every
    // frame allocates nothing.
    GeSprite mapTile_;
};

}  // namespace kelvo

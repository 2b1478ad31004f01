// A sprite: a source rectangle on a named surface, a screen position, a speed
// the game keeps, a free tag and a zoom factor.
#pragma once

#include <cstdint>
#include <string>

namespace kelvo {

class GeSprite {
public:
    // The source rectangle on the surface registered as sSurfaceName.
    int32_t lOffsetX = 0;
    int32_t lOffsetY = 0;
    int32_t lWidth = 0;
    int32_t lHeight = 0;
    std::string sSurfaceName;
    // The screen position of the top-left corner.
    int32_t lx = 0;
    int32_t ly = 0;
    // Pixels a frame, single precision in spite of the l; the game moves
    // its sprites by them, the engine never does.
    float lSpeedX = 0;
    float lSpeedY = 0;
    // The game's tag: a player bullet's weapon number, an enemy bullet's
    // enemy kind, a power-up's kind.
    int16_t i = 0;
    // The zoom as stored; write it through lZoom, which guards against 0.
    double aZoom = 1;

    // A zoom of exactly 0 would make every clip divide by zero; it is stored
    // as 0.001 instead. Any other value, negative ones too, is kept as given.
    void lZoom(double l) { aZoom = l == 0 ? 0.001 : l; }
    double lZoom() const { return aZoom; }
};

}  // namespace kelvo

// Colours: the game passes 24-bit RGB with red in the low byte; surfaces
// hold RGB565 pixels.
#pragma once

#include <cstdint>

namespace kelvo {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16); }

constexpr uint16_t PackRgb565(uint32_t rgb) {
    const uint32_t r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace kelvo

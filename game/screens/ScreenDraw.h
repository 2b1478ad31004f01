// Small helpers the screens and the status bar share: the colours they write
// in and the back buffer, which every text and shape of theirs goes to.
#pragma once

#include <cstdint>

#include "engine/Ge2DEngine.h"
#include "platform/Color.h"
#include "platform/Failure.h"

namespace kelvo::screen {

constexpr int32_t Colour(uint32_t r, uint32_t g, uint32_t b) { return static_cast<int32_t>(Rgb(r, g, b)); }
constexpr int32_t kWhite = Colour(255, 255, 255);
constexpr int32_t kBlack = Colour(0, 0, 0);
constexpr int32_t kCyan = Colour(0, 255, 255);
constexpr int32_t kYellow = Colour(255, 255, 0);

inline Surface& BackBuffer(const Ge2DEngine& engine) {
    if (!engine.oBackBuffer) throw GameFailure("drawing without a display");
    return *engine.oBackBuffer;
}

}  // namespace kelvo::screen

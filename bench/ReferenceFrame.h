// The benchmark's yardstick: the busy frame drawn with plain SDL2 surface
// calls (fill, keyed blit, pre-rendered text), so our own drawing can be
// compared with it. The benchmarks, like the tests, may use SDL directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/Surface.h"

namespace kelvo::bench {

struct FramePlan {
    struct Blit {
        int32_t x, y, srcX, srcY;
    };
    std::vector<Blit> sprites;       // 30 x 30 keyed blits
    std::vector<Rect> stars;         // 1 x 2 boxes
    std::vector<std::string> texts;  // drawn at (5 + 100 k, 0)
};

class ReferenceFrame {
public:
    // sheet: the sprite surface (its colour key is used); target: 640 x 480.
    ReferenceFrame(const Surface& sheet, Surface& target, FramePlan plan);
    ~ReferenceFrame();
    void Draw();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kelvo::bench

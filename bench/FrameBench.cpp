// Draws a busy frame into the 640 x 480 back buffer: a clear, 150 keyed
// 30 x 30 sprites, many of them half off the edges, 40 star boxes, 2 lines
// and 6 texts; then the same frame with plain SDL2 surface calls, and a bare
// clear and copy of the frame's bytes. Prints the medians and, last,
// frame_us=<ours> sdl_ratio=<ours / SDL> floor_ratio=<ours / clear and copy>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Color.h"
#include "base/ScreenSize.h"
#include "bench/AllocationCounter.h"
#include "bench/ReferenceFrame.h"
#include "engine/Ge2DEngine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double MedianMicros(F&& frame, int runs) {
    for (int k = 0; k < 50; ++k) frame();  // warm the caches
    std::vector<double> t(static_cast<size_t>(runs));
    for (auto& v : t) {
        const auto a = Clock::now();
        frame();
        v = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
    }
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[static_cast<size_t>(runs / 2)];
}

kelvo::sdl::FramePlan MakePlan() {
    kelvo::sdl::FramePlan plan;
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int k = 0; k < 150; ++k) {
        int x = static_cast<int>(next(kelvo::kScreenWidth)) - 15, y = static_cast<int>(next(kelvo::kScreenHeight)) - 15;
        // Every other sprite straddles an edge.
        if (k % 2 == 0) {
            switch (k % 8) {
                case 0: x = -15; break;
                case 2: x = 625; break;
                case 4: y = -15; break;
                default: y = 465; break;
            }
        }
        const int kind = static_cast<int>(next(3));
        plan.sprites.push_back({x, y, 60 * kind + 30 * static_cast<int>(next(2)), 30 * static_cast<int>(next(4))});
    }
    for (int k = 0; k < 40; ++k) {
        const int x = static_cast<int>(next(kelvo::kScreenWidth)), y = static_cast<int>(next(kelvo::kScreenHeight));
        plan.stars.push_back(kelvo::Rect{x, y, x + 1, y + 2});
    }
    plan.texts = {"    123450", "60", "Level", "Shield", "Ammo", "Special"};
    return plan;
}

}  // namespace

int main() {
    using namespace kelvo;
    headless::HeadlessPlatform hp(KELVO_SOURCE_DIR "/assets");
    Ge2DEngine engine(hp.Get());
    if (!engine.Init(kScreenWidth, kScreenHeight, 16, true) ||
        !engine.LoadSurface("Enemies", KELVO_SOURCE_DIR "/assets/Enemies.bmp", 300, 288, 0)) {
        std::fprintf(stderr, "kelvo_bench: cannot set up: %s\n", engine.LastLoadError().c_str());
        return 1;
    }
    Surface& back = *engine.oBackBuffer;
    const sdl::FramePlan plan = MakePlan();
    std::vector<GeSprite> sprites(plan.sprites.size());
    for (size_t k = 0; k < sprites.size(); ++k) {
        Ge2DEngine::CreateSpriteInto(sprites[k], "Enemies", plan.sprites[k].srcX, plan.sprites[k].srcY, 30, 30);
        sprites[k].lx = plan.sprites[k].x;
        sprites[k].ly = plan.sprites[k].y;
    }
    const FontDesc font{"Verdana", 8, true, false};

    auto ours = [&] {
        engine.Clear(0);
        for (const auto& s : sprites) engine.DrawSprite(s);
        back.SetForeColor(Rgb(255, 255, 255));
        for (const auto& r : plan.stars) back.DrawBox(r.left, r.top, r.right, r.bottom);
        back.DrawLine(0, 443, kScreenWidth, 443);
        back.DrawLine(344, 0, 344, kScreenHeight);
        back.SetFontTransparency(true);
        back.SetFont(font);
        for (size_t k = 0; k < plan.texts.size(); ++k) {
            engine.PlotText(plan.texts[k], static_cast<int32_t>(5 + 100 * k), 0,
                            static_cast<int32_t>(Rgb(255, 255, 255)));
        }
    };
    bench::ReferenceFrame reference(*engine.FindSurface("Enemies"), back, plan);
    auto viaSdl = [&] { reference.Draw(); };
    constexpr size_t kPixels = size_t{kScreenWidth} * kScreenHeight;
    std::vector<uint16_t> copy(kPixels);
    auto floor = [&] {
        std::memset(back.Row(0), 0, kPixels * sizeof(uint16_t));
        std::memcpy(copy.data(), back.Row(0), kPixels * sizeof(uint16_t));
    };

    const int runs = 3000;
    const double usOurs = MedianMicros(ours, runs);
    const long before = AllocationCount();
    for (int k = 0; k < 1000; ++k) ours();
    const double allocsPerFrame = (AllocationCount() - before) / 1000.0;
    const double usSdl = MedianMicros(viaSdl, runs);
    const double usFloor = MedianMicros(floor, runs);
    std::printf("ours_us=%.1f sdl_us=%.1f floor_us=%.1f allocations_per_frame=%.2f\n", usOurs, usSdl, usFloor,
                allocsPerFrame);
    std::printf("frame_us=%.1f sdl_ratio=%.2f floor_ratio=%.2f\n", usOurs, usOurs / usSdl, usOurs / usFloor);
    return 0;
}

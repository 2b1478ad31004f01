// Draws a busy frame into the 640 x 480 back buffer: a clear, 150 keyed
// 30 x 30 sprites, many of them half off the edges, 40 star boxes, 2 lines
// and 6 texts; beside it the same frame with plain SDL2 surface calls, a bare
// clear and copy of the frame's bytes (the floor), one copy, and the engine's
// clear against a memset of the same buffer. The parts are timed interleaved,
// in an order that rotates each round, so a machine that speeds up or slows
// down moves every part alike; each round gives its own ratios, and the
// lines print their median and spread [lowest..highest] over the rounds.
// KELVO_PIXELS=portable|avx2|avx512 times a narrower keyed copy (the first
// line names the one taken). Last: frame_us=<ours> sdl_ratio=<ours / SDL> floor_ratio=<ours / floor>.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "base/Color.h"
#include "base/ScreenSize.h"
#include "bench/AllocationCounter.h"
#include "bench/ReferenceFrame.h"
#include "bench/Stats.h"
#include "engine/Ge2DEngine.h"
#include "media/PixelRows.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 15;
constexpr int kFramesARound = 200;  // of each part

// The median time of one call, over a batch of calls.
template <typename F>
double BatchMicros(F&& frame, std::vector<double>& t) {
    for (auto& v : t) {
        const auto a = Clock::now();
        frame();
        v = std::chrono::duration<double, std::micro>(Clock::now() - a).count();
    }
    return kelvo::bench::Percentile(t, 0.5);
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread Over(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {kelvo::bench::Percentile(v, 0.5), v.front(), v.back()};
}

void Print(const char* name, const Spread& s, const char* format) {
    std::printf(" %s=", name);
    std::printf(format, s.median);
    std::printf(" [");
    std::printf(format, s.low);
    std::printf("..");
    std::printf(format, s.high);
    std::printf("]");
}

kelvo::bench::FramePlan MakePlan() {
    kelvo::bench::FramePlan plan;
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
    const bench::FramePlan plan = MakePlan();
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

    std::vector<uint16_t> blank(kPixels);
    auto memcpyOnly = [&] { std::memcpy(copy.data(), blank.data(), kPixels * sizeof(uint16_t)); };
    auto clear = [&] { engine.Clear(0); };
    auto memsetOnly = [&] { std::memset(back.Row(0), 0, kPixels * sizeof(uint16_t)); };

    struct Part {
        const char* name;
        std::function<void()> run;
        std::vector<double> us;  // a round's median each
    };
    Part parts[] = {{"ours_us", ours, {}},         {"sdl_us", viaSdl, {}},  {"floor_us", floor, {}},
                    {"memcpy_us", memcpyOnly, {}}, {"clear_us", clear, {}}, {"memset_us", memsetOnly, {}}};
    constexpr size_t kParts = std::size(parts);
    for (auto& p : parts) {
        for (int k = 0; k < 50; ++k) p.run();  // warm the caches
    }
    std::vector<double> batch(kFramesARound);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < kParts; ++k) {
            Part& p = parts[(k + static_cast<size_t>(round)) % kParts];
            p.us.push_back(BatchMicros(p.run, batch));
        }
    }
    const long before = AllocationCount();
    for (int k = 0; k < 1000; ++k) ours();
    const double allocsPerFrame = (AllocationCount() - before) / 1000.0;

    auto ratio = [&](size_t a, size_t b) {
        std::vector<double> r(kRounds);
        for (size_t k = 0; k < r.size(); ++k) r[k] = parts[a].us[k] / parts[b].us[k];
        return Over(r);
    };
    std::printf("rounds=%d frames_a_round=%d keyed_path=%s", kRounds, kFramesARound,
                pixels::Name(pixels::ChosenKeyedPath()));
    for (const auto& p : parts) Print(p.name, Over(p.us), "%.1f");
    std::printf("\n");
    const Spread sdl = ratio(0, 1), fl = ratio(0, 2), cp = ratio(0, 3), cl = ratio(4, 5);
    std::printf("ratios:");
    Print("sdl_ratio", sdl, "%.2f");
    Print("floor_ratio", fl, "%.2f");
    Print("memcpy_ratio", cp, "%.2f");
    Print("clear_ratio", cl, "%.2f");
    std::printf(" allocations_per_frame=%.2f\n", allocsPerFrame);
    std::printf("frame_us=%.1f sdl_ratio=%.2f floor_ratio=%.2f\n", Over(parts[0].us).median, sdl.median, fl.median);
    return 0;
}

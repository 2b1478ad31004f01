// The yardstick of the pacing benchmark: the plainest SDL2 program that
// shows a 640 x 480 16-bit picture as the game does (a full-screen window at
// the desktop's size, a streaming texture scaled with its aspect kept, vsync
// asked for), with no pacing of its own: each loop reads its events, draws,
// uploads and presents. It prints
// bare_fps=<frames a second> bare_p50_ms=<median interval> bare_p99_ms=<99th percentile>
// A key press turns the picture white or back, as a game's picture answers
// its keys.
//
// Usage: kelvo_baresdl [SECONDS]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/Stats.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    constexpr double kSettle = 1.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kelvo_baresdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect desktop{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &desktop);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("Kelvo", 0, 0, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "kelvo_baresdl: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Uint16> pixels(640 * 480);
    std::vector<double> frames;
    frames.reserve(8192);
    const double start = kelvo::bench::Seconds();
    bool white = false;
    for (int k = 0;; ++k) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat) white = !white;
        }
        std::fill(pixels.begin(), pixels.end(), white ? 0xffff : static_cast<Uint16>(k & 0x1f));
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 640 * 2);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const int picW = std::min(w, h * 4 / 3), picH = picW * 3 / 4;
        const SDL_Rect dst{(w - picW) / 2, (h - picH) / 2, picW, picH};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        SDL_RenderPresent(renderer);
        const double now = kelvo::bench::Seconds();
        if (now >= start + kSettle) frames.push_back(now);
        if (now >= start + kSettle + seconds) break;
    }
    SDL_Quit();
    std::vector<double> intervals;
    for (size_t k = 1; k < frames.size(); ++k) intervals.push_back((frames[k] - frames[k - 1]) * 1000.0);
    if (intervals.empty()) return 1;
    std::printf("bare_fps=%.1f bare_p50_ms=%.1f bare_p99_ms=%.1f\n",
                static_cast<double>(intervals.size()) / (frames.back() - frames.front()),
                kelvo::bench::Percentile(intervals, 0.5), kelvo::bench::Percentile(intervals, 0.99));
    return 0;
}

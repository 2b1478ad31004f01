#include "platform/sdl/SdlPacing.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace kelvo::sdl {

namespace {

using Steady = std::chrono::steady_clock;

// The rate the window's display runs at now; 0 when SDL does not know it.
int RefreshRate(SDL_Window* window) {
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 0;
}

bool IsOpenGl(const SDL_RendererInfo& info) { return info.name && std::strncmp(info.name, "opengl", 6) == 0; }

}  // namespace

PacingPlan SetUpPacing(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) info = SDL_RendererInfo{};
    // SDL reports vsync even where it only imitates it with a timer (a GL
    // driver without swap control, the software renderer); that timer would
    // fight the pacing clock. Only a GL swap interval is a vsync to trust.
    const bool gl = IsOpenGl(info);
    const bool vsync = gl && (info.flags & SDL_RENDERER_PRESENTVSYNC) && SDL_GL_GetSwapInterval() != 0;
    PacingPlan plan = ChoosePacing(RefreshRate(window), vsync);
    if (plan.refreshesPerTick > 1 &&
        (SDL_GL_SetSwapInterval(plan.refreshesPerTick) != 0 || SDL_GL_GetSwapInterval() != plan.refreshesPerTick)) {
        // No swap interval beyond 1: the clock paces, vsync still keeps the
        // frames whole.
        SDL_GL_SetSwapInterval(1);
        plan = PacingPlan{0, true};
    }
    if (!plan.vsync) SDL_RenderSetVSync(renderer, 0);
    return plan;
}

bool SetSwapInterval(int refreshes) { return SDL_GL_SetSwapInterval(refreshes) == 0; }

double SteadySeconds() { return std::chrono::duration<double>(Steady::now().time_since_epoch()).count(); }

void SleepUntil(double seconds) {
    const auto until =
        Steady::time_point(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds)));
    std::this_thread::sleep_until(until);
}

}  // namespace kelvo::sdl

// A vsync display for the pacing benchmark, preloaded into an SDL program
// under Xvfb (which has none): every SDL_RenderPresent costs
// KELVO_PRESENT_MS more (a slow compositor's), then waits for the refresh of
// a KELVO_HZ display at least the swap interval after the last one (none
// with a swap interval of 0), and SDL
// says the display runs at KELVO_REPORT_HZ (KELVO_HZ when unset; 0: not
// known).
//
// With KELVO_LATENCY_OUT set it also times key to picture as the program's
// loop makes it: at moments picked at random (a key press arrives), the
// time until the program next looks at its events, draws a picture and that
// picture is on the display, written to the file at the end as
// latency_p50_ms=... latency_p90_ms=... presses=...
//
//   LD_PRELOAD=libkelvo_vsyncshim.so KELVO_HZ=60 KELVO_PRESENT_MS=5 PROGRAM
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/Stats.h"

namespace {

using kelvo::bench::Seconds;

// CLOCK_MONOTONIC, the steady clock that Seconds reads.
void SleepUntil(double t) {
    timespec s{};
    s.tv_sec = static_cast<time_t>(t);
    s.tv_nsec = static_cast<long>((t - static_cast<double>(s.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &s, nullptr) != 0) {}
}

double Setting(const char* name, double otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : otherwise;
}

template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct Shim {
    double hz = Setting("KELVO_HZ", 60);
    double reportHz = Setting("KELVO_REPORT_HZ", hz);
    double presentCost = Setting("KELVO_PRESENT_MS", 0) / 1000;
    const char* latencyOut = std::getenv("KELVO_LATENCY_OUT");
    int swapInterval = 1;
    double lastRefresh = 0;

    // Key to picture: the next press, whether the program has looked at its
    // events since, and the presses waiting for the picture drawn after that.
    std::mt19937 random{2112};
    double pressAt = Seconds() + 1.5;
    double seenPress = -1;
    std::vector<double> latencies;

    void Pressed() {
        std::uniform_real_distribution<double> gap(0.1, 0.2);
        pressAt += gap(random);
    }

    ~Shim() {
        if (!latencyOut || latencies.size() < 10) return;
        if (FILE* f = std::fopen(latencyOut, "w")) {
            std::fprintf(f, "latency_p50_ms=%.1f latency_p90_ms=%.1f presses=%zu\n",
                         1000 * kelvo::bench::Percentile(latencies, 0.5),
                         1000 * kelvo::bench::Percentile(latencies, 0.9), latencies.size());
            std::fclose(f);
        }
    }
};

Shim shim;

}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event) {
    static auto real = Real<int (*)(SDL_Event*)>("SDL_PollEvent");
    const double now = Seconds();
    if (shim.seenPress < 0 && now >= shim.pressAt) {
        shim.seenPress = shim.pressAt;
    }
    return real(event);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static auto real = Real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    // The picture a loop presents was drawn after it last looked at events.
    const bool carriesPress = shim.seenPress >= 0;
    real(renderer);
    if (shim.presentCost > 0) SleepUntil(Seconds() + shim.presentCost);
    if (shim.hz > 0 && shim.swapInterval > 0) {
        const double refresh = 1 / shim.hz;
        double at = (static_cast<double>(static_cast<long long>(Seconds() / refresh)) + 1) * refresh;
        if (shim.lastRefresh > 0) {
            while (at < shim.lastRefresh + shim.swapInterval * refresh - 1e-9) at += refresh;
        }
        SleepUntil(at);
        shim.lastRefresh = at;
    }
    if (carriesPress && shim.latencyOut) {
        shim.latencies.push_back(Seconds() - shim.seenPress);
        shim.seenPress = -1;
        shim.Pressed();
    }
}

// 0 turns vsync off, as a driver's does; adaptive vsync (-1) waits.
int SDL_GL_SetSwapInterval(int interval) {
    shim.swapInterval = interval < 0 ? 1 : interval;
    return 0;
}

int SDL_GL_GetSwapInterval(void) { return shim.swapInterval; }

int SDL_GetCurrentDisplayMode(int index, SDL_DisplayMode* mode) {
    static auto real = Real<int (*)(int, SDL_DisplayMode*)>("SDL_GetCurrentDisplayMode");
    const int r = real(index, mode);
    if (r == 0) mode->refresh_rate = static_cast<int>(shim.reportHz + 0.5);
    return r;
}

}  // extern "C"

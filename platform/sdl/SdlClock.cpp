/*
 * Reads the local time of day once and adds the performance counter's progress to it, so a later
 * change of the system clock does not move Timer.
 */
#include "platform/sdl/SdlClock.h"

#include <chrono>
#include <ctime>

namespace kelvo::sdl {

SdlClock::SdlClock(SdlWindow& window)
    : window_(window),
      start_(SDL_GetPerformanceCounter()),
      frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(t)).count();
    // At 13:30:15.5 this is 46800 + 1800 + 15 + 0.5 = 48615.5.
    midnightOffset_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

float SdlClock::Timer() {
    return static_cast<float>(midnightOffset_ + static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_);
}

}  // namespace kelvo::sdl

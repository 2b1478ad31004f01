#include "platform/web/WebClock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace kelvo::web {

namespace {

// JavaScript inside: the C++ formatter would break its operators.
// clang-format off
EM_JS(double, kelvo_seconds_since_midnight, (), {
    const d = new Date();
    return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
});

// clang-format on

}  // namespace

WebClock::WebClock(AnimationFramePacer& pacer)
    : pacer_(pacer), start_(emscripten_get_now()), midnightOffset_(kelvo_seconds_since_midnight()) {}

float WebClock::Timer() { return static_cast<float>(midnightOffset_ + (emscripten_get_now() - start_) / 1000.0); }
int32_t WebClock::TickCount() { return static_cast<int32_t>(emscripten_get_now() - start_); }

}  // namespace kelvo::web

#include "platform/sdl/LibraryLines.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace kelvo::sdl {

namespace {

// The libraries' own handler types, spelt out so that neither library is
// needed to build the game, nor to run it.
using WaylandLog = void (*)(const char* format, va_list args);
using SetWaylandLog = void (*)(WaylandLog handler);
using AlsaError = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaError = int (*)(AlsaError handler);
using AlsaLog = void (*)(int priority, int interface, const char* file, int line, const char* function, int error,
                         const char* format, va_list args);
using SetAlsaLog = AlsaLog (*)(AlsaLog handler);
using AlsaLogFilter = int (*)(int priority, int interface, const char* config);
using AlsaStrerror = const char* (*)(int error);

struct Hooks {
    SetWaylandLog setWaylandLog = nullptr;
    SetAlsaError setAlsaError = nullptr;
    // alsa-lib 1.2.15 and later send their lines through a log handler.
    SetAlsaLog setAlsaLog = nullptr;
    AlsaLogFilter alsaLogFilter = nullptr;
    AlsaStrerror alsaStrerror = nullptr;
};

template <typename F>
F Find(void* library, const char* name) {
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

const Hooks& Libraries() {
    static const Hooks hooks = [] {
        // The copies SDL uses (it loads them itself where it does not link
        // them): loaded here first, so that the handlers set are theirs, and
        // never closed.
        void* wayland = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        return Hooks{Find<SetWaylandLog>(wayland, "wl_log_set_handler_client"),
                     Find<SetAlsaError>(alsa, "snd_lib_error_set_handler"),
                     Find<SetAlsaLog>(alsa, "snd_lib_log_set_handler"), Find<AlsaLogFilter>(alsa, "snd_lib_log_filter"),
                     Find<AlsaStrerror>(alsa, "snd_strerror")};
    }();
    return hooks;
}

struct Line {
    std::string printed;  // as the library prints it
    std::string reason;   // for a failure's message
};

// The libraries may print from SDL's threads (ALSA's device watch).
std::mutex gMutex;
std::vector<Line> gKept;
AlsaLog gAlsaLogBefore = nullptr;

std::string Formatted(const char* format, va_list args) {
    if (!format) return {};
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    std::vsnprintf(s.data(), s.size() + 1, format, args);
    return s;
}

void Keep(std::string printed, std::string reason) {
    const std::lock_guard<std::mutex> lock(gMutex);
    gKept.push_back({std::move(printed), std::move(reason)});
}

void KeepWayland(const char* format, va_list args) {
    std::string printed = Formatted(format, args);
    // "error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n"
    std::string reason = printed.rfind("error: ", 0) == 0 ? printed.substr(7) : printed;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '.')) reason.pop_back();
    Keep(std::move(printed), "Wayland: " + reason);
}

void KeepAlsa(const char* file, int line, const char* function, int error, const char* format, va_list args) {
    std::string reason = Formatted(format, args);
    if (error != 0 && Libraries().alsaStrerror) reason += std::string(": ") + Libraries().alsaStrerror(error);
    std::string printed = std::string("ALSA lib ") + (file ? file : "") + ":" + std::to_string(line) + ":(" +
                          (function ? function : "") + ") " + reason + "\n";
    Keep(std::move(printed), "ALSA: " + reason);
}

void KeepAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    va_list args;
    va_start(args, format);
    KeepAlsa(file, line, function, error, format, args);
    va_end(args);
}

void KeepAlsaLog(int priority, int interface, const char* file, int line, const char* function, int error,
                 const char* format, va_list args) {
    // Only what the library would have printed.
    if (Libraries().alsaLogFilter && !Libraries().alsaLogFilter(priority, interface, nullptr)) return;
    KeepAlsa(file, line, function, error, format, args);
}

// libwayland-client's own printing, which only a handler can put back.
void PrintWayland(const char* format, va_list args) { std::vfprintf(stderr, format, args); }

}  // namespace

LibraryLines::LibraryLines() {
    const Hooks& l = Libraries();
    if (l.setWaylandLog) l.setWaylandLog(KeepWayland);
    if (l.setAlsaError) l.setAlsaError(KeepAlsaError);
    if (l.setAlsaLog) gAlsaLogBefore = l.setAlsaLog(KeepAlsaLog);
}

LibraryLines::~LibraryLines() {
    const Hooks& l = Libraries();
    if (l.setWaylandLog) l.setWaylandLog(PrintWayland);
    if (l.setAlsaError) l.setAlsaError(nullptr);  // ALSA's own
    if (l.setAlsaLog) l.setAlsaLog(gAlsaLogBefore);
    const std::lock_guard<std::mutex> lock(gMutex);
    for (const Line& line : gKept) std::fputs(line.printed.c_str(), stderr);
    gKept.clear();
}

std::string LibraryLines::Failed() {
    const std::lock_guard<std::mutex> lock(gMutex);
    std::string why = gKept.empty() ? std::string() : "; " + gKept.back().reason;
    gKept.clear();
    return why;
}

}  // namespace kelvo::sdl

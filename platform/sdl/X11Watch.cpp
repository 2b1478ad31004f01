#include "platform/sdl/X11Watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

// Mesa's GLX software path asks the size of the game's window with
// XGetGeometry and uses it even when the request fails: on a window that
// another client destroyed, the size is whatever the stack held, and the
// rasteriser crashes on it. The program's own definition comes first for
// every library: the real call, and no size at all when it fails.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth) {
    using Real = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XGetGeometry"));
    *x = *y = 0;
    *width = *height = *border = *depth = 0;
    *root = 0;
    return real(display, drawable, root, x, y, width, height, border, depth);
}

namespace kelvo::sdl::x11 {

namespace {

std::atomic<bool> gLost{false};
char gWhy[256] = "";
pid_t gOwner = 0;
Display* gWatched = nullptr;

int OnError(Display* display, XErrorEvent* error) {
    // A child SDL started to show a message box ends as Xlib would end it.
    if (getpid() != gOwner) _exit(1);
    if (!gLost.exchange(true)) {
        char text[160] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        std::snprintf(gWhy, sizeof gWhy, "the X server refused a request on it: %s", text);
    }
    return 0;
}

int OnConnectionLost(Display* display) {
    if (getpid() != gOwner) _exit(1);
    if (!gLost.exchange(true)) {
        std::snprintf(gWhy, sizeof gWhy, "the connection to the X server %s broke", DisplayString(display));
    }
    if (display != gWatched) {
        // A connection that does not return into SDL: Xlib ends the program
        // from here, so the line that says why is written now.
        std::fprintf(stderr, "kelvo: the display was lost: %s\n", gWhy);
        _exit(1);
    }
    return 0;
}

void ReturnIntoSdl(Display*, void*) {}

}  // namespace

void Watch() {
    gOwner = getpid();
    gLost = false;
    gWhy[0] = '\0';
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
}

void WatchWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWatched = info.info.x11.display;
    XSetIOErrorExitHandler(gWatched, ReturnIntoSdl, nullptr);
}

const char* Lost() { return gLost ? gWhy : nullptr; }

const char* Probe() {
    // Xlib learns that a connection broke when it reads from it.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && SDL_strcmp(driver, "x11") == 0) SDL_PumpEvents();
    return Lost();
}

}  // namespace kelvo::sdl::x11

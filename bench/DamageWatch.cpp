// Times the game's presents from outside the program: a small X client that
// waits for the top-level window named by the first argument, asks the X
// server for a damage event each time the window's picture changes, and
// stamps each one as it arrives. After skipping the first seconds it times
// the next ones and prints
// x_fps=<presents a second> x_p50_ms=<median interval> x_p99_ms=<99th percentile> x_max_ms=<longest>
// x_server_p50_ms=... x_server_p99_ms=...
// the last two from the server's own millisecond stamps on the events, which
// the watcher's own scheduling cannot delay.
//
// Usage: kelvo_damagewatch NAME SKIP_SECONDS MEASURE_SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Stats.h"

namespace {

// A picture that reaches the server in several requests (large images are
// split) damages the window more than once; those belong to one present.
constexpr double kSamePresent = 0.003;

Window FindWindow(Display* dpy, const std::string& name) {
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned int k = 0; k < n && !found; ++k) {
        char* title = nullptr;
        if (XFetchName(dpy, children[k], &title) && title) {
            if (name == title) found = children[k];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

// The window can go between finding it and watching it; its DestroyNotify
// then brings the search back.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelvo_damagewatch NAME SKIP_SECONDS MEASURE_SECONDS\n");
        return 2;
    }
    const std::string name = argv[1];
    const double skip = std::atof(argv[2]), measure = std::atof(argv[3]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "kelvo_damagewatch: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "kelvo_damagewatch: the X server has no damage extension\n");
        return 1;
    }
    // The window may be made again (SDL does so to give it an OpenGL
    // context): follow the window of that name as long as it lives.
    Window win = 0;
    Damage damage = 0;
    auto watch = [&]() -> bool {
        for (double giveUp = kelvo::bench::Seconds() + 30; !(win = FindWindow(dpy, name));) {
            if (kelvo::bench::Seconds() > giveUp) return false;
            poll(nullptr, 0, 20);
        }
        XSelectInput(dpy, win, StructureNotifyMask);
        damage = XDamageCreate(dpy, win, XDamageReportNonEmpty);
        XFlush(dpy);
        return true;
    };
    if (!watch()) {
        std::fprintf(stderr, "kelvo_damagewatch: no window named %s\n", name.c_str());
        return 1;
    }

    std::vector<double> presents, stamps;
    presents.reserve(4096);
    stamps.reserve(4096);
    double first = 0, last = -1;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        if (!XPending(dpy)) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;  // the window stopped changing
        }
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == DestroyNotify && e.xdestroywindow.window == win) {
            if (!watch()) break;
            continue;
        }
        if (e.type != damageEvent + XDamageNotify) continue;
        const double now = kelvo::bench::Seconds();
        XDamageSubtract(dpy, damage, None, None);
        XFlush(dpy);
        if (first == 0) first = now;
        if (now < first + skip) continue;
        if (now > first + skip + measure) break;
        if (last >= 0 && now - last < kSamePresent) continue;
        presents.push_back(now);
        stamps.push_back(static_cast<double>(reinterpret_cast<XDamageNotifyEvent&>(e).timestamp));
        last = now;
    }
    std::vector<double> intervals, serverIntervals;
    for (size_t k = 1; k < presents.size(); ++k) {
        intervals.push_back((presents[k] - presents[k - 1]) * 1000.0);
        serverIntervals.push_back(stamps[k] - stamps[k - 1]);
    }
    const double span = presents.size() > 1 ? presents.back() - presents.front() : 0;
    std::printf("x_fps=%.1f x_p50_ms=%.1f x_p99_ms=%.1f x_max_ms=%.1f x_server_p50_ms=%.0f x_server_p99_ms=%.0f\n",
                span > 0 ? static_cast<double>(intervals.size()) / span : 0, kelvo::bench::Percentile(intervals, 0.5),
                kelvo::bench::Percentile(intervals, 0.99),
                intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end()),
                kelvo::bench::Percentile(serverIntervals, 0.5), kelvo::bench::Percentile(serverIntervals, 0.99));
    XCloseDisplay(dpy);
    return presents.size() > 1 ? 0 : 1;
}

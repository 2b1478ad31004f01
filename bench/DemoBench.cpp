// Times the headless playback of a demo (by default the busy fixture) and
// counts the heap allocations per frame once the game has settled, past its
// set-up and first frames. Prints
// timedemo_fps=<median of 3 runs> timedemo_frames=<n> timedemo_allocations_per_frame=<a>.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/DemoRunner.h"
#include "bench/AllocationCounter.h"

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : KELVO_SOURCE_DIR "/tests/fixtures/busy.demo";
    const std::string assets = argc > 2 ? argv[2] : KELVO_SOURCE_DIR "/assets";
    constexpr int64_t kSettled = 600;  // passes: set-up, first level and its first frames
    std::vector<double> fps;
    long allocsFrom = 0, allocsTo = 0;
    int64_t passFrom = 0, passTo = 0;
    kelvo::TimedemoResult r;
    for (int run = 0; run < 3; ++run) {
        std::string out, err;
        auto onPass = [&](int64_t pass) {
            if (pass == kSettled) {
                allocsFrom = AllocationCount();
                passFrom = pass;
            }
            allocsTo = AllocationCount();
            passTo = pass;
        };
        const int status = kelvo::Timedemo(file, assets, out, err, &r, onPass);
        if (status != 0) {
            std::fprintf(stderr, "kelvo_demobench: %s", err.c_str());
            return 1;
        }
        fps.push_back(r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0);
    }
    std::sort(fps.begin(), fps.end());
    const double perFrame =
        passTo > passFrom ? static_cast<double>(allocsTo - allocsFrom) / static_cast<double>(passTo - passFrom) : 0;
    std::printf("timedemo_fps=%.0f timedemo_frames=%lld timedemo_allocations_per_frame=%.3f\n", fps[1],
                static_cast<long long>(r.frames), perFrame);
    return 0;
}

// The demo timer of the browser build, for Node.js: the game compiled to
// WebAssembly plays a demo file headless and prints what `kelvo --timedemo`
// prints natively, so the two can be held against each other. With RUNS it
// plays the demo that many times, a line each: the engine compiles the hot
// code while the first run plays, so the runs after it time the game alone,
// as the native benchmark's runs do.
//   node kelvo-timedemo.js FILE ASSETS [RUNS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/DemoRunner.h"
#include "base/ExitStatus.h"

int main(int argc, char** argv) {
    const int runs = argc == 4 ? std::atoi(argv[3]) : 1;
    if ((argc != 3 && argc != 4) || runs < 1 || runs > 100) {
        std::fprintf(stderr, "usage: kelvo-timedemo FILE ASSETS [RUNS, 1 to 100]\n");
        return kelvo::kExitUnusable;
    }
    int status = 0;
    for (int run = 0; run < runs && status == 0; ++run) {
        std::string out, err;
        status = kelvo::Timedemo(argv[1], argv[2], out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
    }
    return status;
}

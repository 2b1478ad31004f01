// The demo timer of the browser build, for Node.js: the game compiled to
// WebAssembly plays a demo file headless and prints what `kelvo --timedemo`
// prints natively, so the two can be held against each other.
//   node kelvo-timedemo.js FILE ASSETS
#include <cstdio>
#include <string>

#include "app/DemoRunner.h"
#include "base/ExitStatus.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvo-timedemo FILE ASSETS\n");
        return kelvo::kExitUnusable;
    }
    std::string out, err;
    const int status = kelvo::Timedemo(argv[1], argv[2], out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}

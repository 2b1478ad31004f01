/*
 * Takes the program's own path and cuts it at the last slash: /a/b/game gives /a/b.
 */
#include <unistd.h>

#include <string>

#include "system/ExecutableFolder.h"

namespace kelvo {

std::string ExecutableFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so n sets the length.
    std::string path(buf, static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace kelvo

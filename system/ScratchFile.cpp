/*
 * Gets a descriptor for a file with no name, trying O_TMPFILE first and falling back to a named
 * file unlinked while its descriptor stays open.
 */
#include "system/ScratchFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kelvo {

namespace {

std::string TemporaryFolder() {
    const char* dir = std::getenv("TMPDIR");
    // A relative TMPDIR counts as unset, so the working directory never decides where the file
    // goes.
    return dir && *dir == '/' ? dir : "/tmp";
}

}  // namespace

int OpenScratchFile(std::string& why) {
    const std::string dir = TemporaryFolder();
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd < 0) {
        // A file system without unnamed files: a named one, unnamed at once.
        std::string name = dir + "/kelvo-run-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) why = dir + ": cannot make a scratch file: " + std::strerror(errno);
    return fd;
}

}  // namespace kelvo

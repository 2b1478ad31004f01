/*
 * Puts awkward things at a path, runs a test's check against each, and keeps a check that hangs
 * from hanging the whole run. ForEachHostileFile makes each kind with the small Make functions and
 * passes the check to Promptly, which runs it on another thread under a time limit. AsPlayer
 * instead forks, gives up root in the child and brings the result back as text through a pipe. The
 * ownership helpers use the same user number as that child, so a file given to the player is one
 * the child owns.
 */
#include "tests/support/HostileFiles.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <stdexcept>

namespace kelvo::test {

namespace {

constexpr uint32_t kNobody = 65534;
// Has to differ from both root and kNobody, or the file would not belong to a third user.
constexpr uint32_t kSomeoneElse = 4242;

}  // namespace

void MakeFifo(const std::string& path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make the named pipe " + path);
}

void MakeLink(const std::string& path, const std::string& to) {
    if (symlink(to.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot make the link " + path);
}

void MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot make the folder " + path);
}

void MakeSparse(const std::string& path, int64_t bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Growing an empty file with ftruncate leaves a hole, so even a huge length writes no data.
    const bool ok = fd >= 0 && ftruncate(fd, bytes) == 0;
    if (fd >= 0) close(fd);
    if (!ok) throw std::runtime_error("cannot make the long file " + path);
}

void Promptly(const std::string& fifo, const std::function<void()>& body) {
    // The launch policy forces a real thread. The future's destructor waits for that thread, so
    // this function cannot simply return while body is stuck.
    auto done = std::async(std::launch::async, body);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        // Rethrows on the test's thread whatever body threw.
        done.get();
        return;
    }
    ADD_FAILURE() << "still waiting on " << fifo << " after 5 s";
    // A reader waiting to open the pipe gets it, then its end of file.
    for (int k = 0; k < 50 && done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++k) {
        // With O_NONBLOCK this open fails at once when nobody is reading, so the rescue cannot
        // hang itself. When it succeeds, the waiting reader's open returns, and the close gives it
        // end of file.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    }
    if (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Reading a file that never ends: no way back into the test.
        std::fprintf(stderr, "FAILED: still reading %s after 10 s; the test process ends here\n", fifo.c_str());
        // Skips destructors on purpose: the future's would wait for the stuck thread for ever.
        std::_Exit(1);
    }
    done.get();
}

void ForEachHostileFile(const std::string& path, int64_t limit, const std::function<void(const char* says)>& check) {
    const struct {
        const char* name;
        std::function<void()> make;
        const char* says;
    } kinds[] = {
        {"a folder", [&] { MakeFolder(path); }, "folder"},
        {"a named pipe", [&] { MakeFifo(path); }, "named pipe"},
        {"a link to /dev/zero", [&] { MakeLink(path, "/dev/zero"); }, "device"},
        {"a file too long to be real", [&] { MakeSparse(path, limit + 1); }, "bytes long"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::error_code ec;
        // Removes a link itself and not its target, so /dev/zero is left alone. The error code
        // form keeps a failed removal from throwing.
        std::filesystem::remove_all(path, ec);
        kind.make();
        Promptly(path, [&] { check(kind.says); });
    }
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

uint32_t PlayerUid() { return geteuid() == 0 ? kNobody : geteuid(); }

void GiveToPlayer(const std::string& path) {
    // lchown changes a link itself rather than what it points to.
    if (geteuid() == 0 && lchown(path.c_str(), kNobody, kNobody) != 0) {
        throw std::runtime_error("cannot give " + path + " to the player");
    }
}

bool GiveToSomeoneElse(const std::string& path) {
    return geteuid() == 0 && lchown(path.c_str(), kSomeoneElse, kSomeoneElse) == 0;
}

// Body runs in a copy of the process, so variables it changes and test failures it records do not
// reach the parent; only the returned text does. Without root the child keeps the current user.
std::string AsPlayer(const std::function<std::string()>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot start the player's process");
    if (child == 0) {
        close(pipeFds[0]);
        std::string said;
        // The order matters: groups and group id go first, because after setuid the process may no
        // longer change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            said = "cannot become the player";
        } else {
            try {
                said = body();
            } catch (const std::exception& e) {
                said = e.what();
            }
        }
        const ssize_t written = write(pipeFds[1], said.data(), said.size());
        // _exit leaves out the exit handlers and the buffered output copied from the parent, which
        // would otherwise run or appear twice.
        _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    // The parent's copy of the write end must be closed, or the read below would never see end of
    // file.
    close(pipeFds[1]);
    std::string said;
    char buffer[512];
    // Reads to the end before waiting for the child: a text larger than the pipe holds would block
    // the child's write, and both would wait for ever.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0) said.append(buffer, static_cast<size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (the player's process did not end well)";
    return said;
}

}  // namespace kelvo::test

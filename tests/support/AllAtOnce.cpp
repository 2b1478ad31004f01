/*
 * Forks processes that wait on one shared pipe, and gathers their failures through a second pipe
 * for each. Nothing is written to the shared pipe: its end of file is the starting signal, which
 * comes once the parent and the children have closed their write ends. A child sends back what its
 * body threw and exits; the parent reads and reaps the children in the order they were forked, so
 * the report runs in order of k.
 */
#include "tests/support/AllAtOnce.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

namespace kelvo::test {

namespace {

// End of file comes only when no process holds the write end any more. An interrupted read is
// tried again; another error ends the loop with what has arrived so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
        if (n < 0 && errno != EINTR) break;
    }
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno != EINTR) return false;
        if (n > 0) at += static_cast<size_t>(n);
    }
    return true;
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    }
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

// In the forked process: the body, then an end that never returns into the
// test (no exit handlers, no test framework's buffers written twice).
[[noreturn]] void RunChild(int k, int go, int said,
                           const std::function<void(int, const std::function<void()>&)>& body) {
    std::string what;
    try {
        body(k, [go] {
            char c;
            while (read(go, &c, 1) < 0 && errno == EINTR) {}
        });
    } catch (const std::exception& e) {
        // Empty text means success to RunChild and to the parent, so an exception with an empty
        // message is given words here.
        what = *e.what() ? e.what() : "threw an exception that says nothing";
    } catch (...) {
        what = "threw something that is not a std::exception";
    }
    const bool told = WriteAll(said, what);
    _exit(what.empty() && told ? 0 : 1);
}

}  // namespace

std::string AllAtOnce(int n, const std::function<void(int k, const std::function<void()>& go)>& body) {
    int go[2];
    if (pipe(go) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno) + "\n";
    struct Child {
        pid_t pid;
        int said;  // what the body threw, if it did
    };
    std::vector<Child> children;
    std::string failed;
    for (int k = 0; k < n; ++k) {
        int said[2];
        if (pipe(said) != 0) {
            failed += "cannot make a pipe for process " + std::to_string(k) + ": " + std::strerror(errno) + "\n";
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            failed += "cannot fork process " + std::to_string(k) + ": " + std::strerror(errno) + "\n";
            close(said[0]);
            close(said[1]);
            break;
        }
        if (pid == 0) {
            // A child that kept this write end would hold off the end of file it waits for in
            // go().
            close(go[1]);
            close(said[0]);
            RunChild(k, go[0], said[1], body);
        }
        // Closed before the next fork, so that no later child inherits it and keeps ReadAll
        // waiting after this one has ended.
        close(said[1]);
        children.push_back({pid, said[0]});
    }
    // Those forked go at once, also when a fork failed, so that each of them
    // ends and is waited for.
    close(go[0]);
    close(go[1]);
    for (size_t k = 0; k < children.size(); ++k) {
        // Read before waiting: a child whose text overfills the pipe blocks in write and could not
        // exit until it is drained.
        const std::string what = ReadAll(children[k].said);
        close(children[k].said);
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(children[k].pid, &status, 0)) < 0 && errno == EINTR) {}
        const std::string who = "process " + std::to_string(k) + ": ";
        if (waited < 0) {
            failed += who + "cannot be waited for: " + std::strerror(errno) + "\n";
        } else if (!what.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The status is told only when no text came, as when the body itself calls _exit(3).
            failed += who + (what.empty() ? HowItEnded(status) : what) + "\n";
        }
    }
    return failed;
}

}  // namespace kelvo::test

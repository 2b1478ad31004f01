#include "system/Process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace kelvo::process {

namespace {

std::atomic<int> gRequested{0};
std::atomic<int> gPolls{0};
pid_t gForking = 0;

void EndNow(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTermination(int signal) {
    // A second signal while the first waits for the loop ends at once.
    if (gPolls.load() > 0 && gRequested.exchange(signal) == 0) return;
    EndNow(signal);
}

void BeforeFork() { gForking = getpid(); }

// In every child, such as the one SDL starts to show a message box: the
// default signals, and death with the program however the program ends.
void InChild() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program ended before the line above could take effect.
    if (getppid() != gForking) _exit(1);
}

}  // namespace

void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened > 2) close(opened);
    }
}

void HandleTermination() {
    for (const int signal : {SIGTERM, SIGINT}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        // A signal ignored from the start (a background job's SIGINT) stays so.
        if (old.sa_handler == SIG_IGN) continue;
        struct sigaction on {};
        on.sa_handler = OnTermination;
        sigemptyset(&on.sa_mask);
        on.sa_flags = SA_RESTART;
        sigaction(signal, &on, nullptr);
    }
    pthread_atfork(BeforeFork, nullptr, InChild);
}

int TerminationRequested() { return gRequested.load(); }

TerminationPoll::TerminationPoll() { ++gPolls; }
TerminationPoll::~TerminationPoll() { --gPolls; }

EndByRequestedSignal::~EndByRequestedSignal() {
    const int signal = gRequested.load();
    if (signal == 0) return;
    std::fflush(nullptr);
    EndNow(signal);
    _exit(128 + signal);
}

}  // namespace kelvo::process

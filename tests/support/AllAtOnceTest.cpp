// The harness of the tests that race processes against each other: a
// process that fails in any way is told, by its number and how it ended, so
// that a race can never pass for want of hearing of it.
#include "tests/support/AllAtOnce.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace kelvo {
namespace {

TEST(AllAtOnce, TellsEachProcessThatFailedAndHow) {
    const std::string said = test::AllAtOnce(5, [](int k, const std::function<void()>& go) {
        go();
        if (k == 1) throw std::runtime_error("no room on the disk");
        if (k == 2) _exit(3);
        if (k == 3) raise(SIGKILL);
    });
    EXPECT_EQ(said,
              "process 1: no room on the disk\n"
              "process 2: exited with status 3\n"
              "process 3: killed by signal 9 (Killed)\n");
    EXPECT_EQ(test::AllAtOnce(3, [](int, const std::function<void()>& go) { go(); }), "");
}

}  // namespace
}  // namespace kelvo

// What the program prints must reach standard output: when it cannot (a
// full disk behind it), the program says so on standard error and ends
// with status 1 instead of 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

TEST(StandardOutput, AWriteThatFailsIsAFailure) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const std::string program = std::string("'") + KELVO_BINARY_DIR + "/kelvo' " + option;
        const int full = std::system((program + " >/dev/full 2>/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(full));
        EXPECT_EQ(WEXITSTATUS(full), 1);
        const int fine = std::system((program + " >/dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(fine));
        EXPECT_EQ(WEXITSTATUS(fine), 0);
    }
}

}  // namespace

// A failure's message: always its one line on standard error, and an OK box
// too only where nobody reads standard error but a display is there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/FailureReport.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/ScopedEnv.h"

namespace kelvo {
namespace {

// What ReportFailure wrote to its stream.
std::string Written(std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    return s;
}

TEST(FailureReport, TheBoxOnlyWhereNobodyReadsStandardErrorAndADisplayIsThere) {
    const std::string message = "cannot read the high-score file /games/kelvo/hscores.dat: line 3 has no score";
    const struct {
        const char* where;
        FailureChannels channels;
        bool box;
    } cases[] = {
        {"from a terminal on a desktop", {true, true}, false},
        {"from a terminal without a display", {true, false}, false},
        {"from the desktop's menu", {false, true}, true},
        {"standard error to a file, no display", {false, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        headless::HeadlessMessageBox box;
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        ReportFailure(message, c.channels, box, err);
        EXPECT_EQ(Written(err), "kelvo: " + message + "\n");
        std::fclose(err);
        if (c.box) {
            ASSERT_EQ(box.shown.size(), 1u);
            EXPECT_EQ(box.shown[0], "Kelvo|" + message);
        } else {
            EXPECT_TRUE(box.shown.empty());
        }
    }
}

// No sound device: the game's own box has told the player, so a second box
// with the line would only repeat it.
TEST(FailureReport, AFailureTheGameHasShownGetsOnlyItsLine) {
    headless::HeadlessMessageBox box;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    ReportFailure("cannot open a sound device", FailureChannels{false, true}, box, err, true);
    EXPECT_EQ(Written(err), "kelvo: cannot open a sound device\n");
    std::fclose(err);
    EXPECT_TRUE(box.shown.empty());
}

TEST(FailureReport, AnEndWithoutAFailureSaysNothing) {
    headless::HeadlessMessageBox box;
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    ReportFailure("", FailureChannels{false, true}, box, err);
    EXPECT_EQ(Written(err), "");
    std::fclose(err);
    EXPECT_TRUE(box.shown.empty());
}

using test::ScopedEnv;

TEST(FailureReport, ADisplayIsThereWhenX11OrWaylandNamesOne) {
    const struct {
        const char *x11, *wayland;
        bool display;
    } cases[] = {
        {nullptr, nullptr, false},
        {"", "", false},
        {":0", nullptr, true},
        {nullptr, "wayland-0", true},
    };
    for (const auto& c : cases) {
        ScopedEnv x11("DISPLAY", c.x11), wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(ChannelsOfThisProcess().displayPresent, c.display)
            << "DISPLAY=" << (c.x11 ? c.x11 : "(unset)") << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
    }
}

}  // namespace
}  // namespace kelvo

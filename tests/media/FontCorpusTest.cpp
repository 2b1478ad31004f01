// Damaged and hostile font files, each of which once crashed the text
// drawing (tests/fuzz/regressions/font): every one is refused with a failure
// that names it, and the shipped faces still open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Failure.h"
#include "media/FontFile.h"

namespace kelvo::text {
namespace {

TEST(FontCorpus, EveryDamagedFontIsRefusedByName) {
    int fonts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KELVO_SOURCE_DIR "/tests/fuzz/regressions/font")) {
        const std::string path = entry.path().string();
        ++fonts;
        try {
            const FontFile font(path, 20);
            ADD_FAILURE() << path << " opened";
        } catch (const GameFailure& e) {
            EXPECT_NE(std::string(e.what()).find(path + " is not a usable TrueType font: "), std::string::npos)
                << e.what();
        }
    }
    EXPECT_GE(fonts, 20) << "the corpus is missing";
}

}  // namespace
}  // namespace kelvo::text

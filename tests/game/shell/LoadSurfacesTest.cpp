// The thirteen surfaces loaded at start-up, and a missing bitmap ending the
// program through the shutdown routine.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/GameHarness.h"

namespace kelvo {
namespace {

const char* const kNames[] = {"MyShip",     "Pointer",         "Border",     "StatusBars", "PowerUps",
                              "SExplosion", "EBullets",        "BExplosion", "Enemies",    "Bullets",
                              "Shield",     "HighScoreButton", "BackButton"};

TEST(LoadSurfaces, RegistersAllThirteenUnderTheirNames) {
    test::GameHarness h;
    h.SetUp();
    for (const char* name : kNames) EXPECT_NE(h.game.oEngine->FindSurface(name), nullptr) << name;
    EXPECT_EQ(h.game.oEngine->SurfaceCount(), 13);
    // Registered by surface name, not by file name.
    EXPECT_EQ(h.game.oEngine->FindSurface("PowerUp"), nullptr);
    EXPECT_EQ(h.game.oEngine->FindSurface("HighScores"), nullptr);
    const Surface* enemies = h.game.oEngine->FindSurface("Enemies");
    EXPECT_EQ(enemies->Width(), 300);
    EXPECT_EQ(enemies->Height(), 288);
}

TEST(LoadSurfaces, AMissingBitmapEndsThroughTheShutdownRoutine) {
    test::GameHarness h;
    std::filesystem::remove(h.folder.File("Enemies.bmp"));
    h.game.g.lngSmallExplosionCount = 7;
    h.game.g.lngBigExplosionCount = 7;
    try {
        h.SetUp();
        FAIL() << "the set-up went on without Enemies.bmp";
    } catch (const EndProgram& end) {
        EXPECT_EQ(end.Status(), 1);
        EXPECT_NE(end.Message().find(h.folder.File("Enemies.bmp")), std::string::npos) << end.Message();
    }
    // Rows 1 to 8 were loaded (the counts between them were set), the
    // shutdown released six of them, and rows 10 to 13 were never tried.
    EXPECT_EQ(h.game.g.lngSmallExplosionCount, 0);
    EXPECT_EQ(h.game.g.lngBigExplosionCount, 0);
    EXPECT_NE(h.game.oEngine->FindSurface("Pointer"), nullptr);
    EXPECT_NE(h.game.oEngine->FindSurface("PowerUps"), nullptr);
    EXPECT_EQ(h.game.oEngine->SurfaceCount(), 2);
    EXPECT_FALSE(h.hp.display.IsOpen());
    EXPECT_FALSE(h.hp.keyboard.acquired);
}

}  // namespace
}  // namespace kelvo

// A game set up on the headless platform with the real assets, ready for
// tests that call the game procedures one by one: keys are snapshotted as a
// pass would, the clock is the test's.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/support/GameHarness.h"

namespace kelvo::test {

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h.game.blnGameStarted = true;
        h.SetUp();
    }

    // The keyboard holds exactly these keys, and the game has taken its
    // snapshot of them.
    void Hold(std::initializer_list<int> keys) {
        h.hp.keyboard.ReleaseAll();
        for (int k : keys) h.hp.keyboard.Press(k);
        game.oInput->CheckAllKeys();
    }
    void SetClock(float s) { h.hp.clock.Set(s); }
    Surface& Back() { return h.Back(); }

    GameHarness h;
    frmKelvo& game = h.game;
    GeGlobal& g = h.game.g;
    headless::HeadlessPlatform& hp = h.hp;
};

}  // namespace kelvo::test

// A game on the headless platform in a temporary program folder with the
// real assets. SetUp() runs the loop's set-up (display, input, surfaces, the
// first game, the seed); Pass() runs one pass of the loop, PassHolding() one
// pass a while later with just the given keys down.
#pragma once

#include <initializer_list>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {

struct GameHarness {
    TestFolder folder;
    headless::HeadlessPlatform hp;
    frmKelvo game;

    GameHarness() : folder(true), hp(folder.Path()), game(hp.Get()) { game.sound.InitSound(); }
    void SetUp() { game.SetUp(); }
    void Pass() { game.RunPass(); }
    void PassHolding(std::initializer_list<int> keys, double later) {
        hp.clock.Advance(later);
        hp.keyboard.ReleaseAll();
        for (int key : keys) hp.keyboard.Press(key);
        Pass();
    }
    Surface& Back() { return *game.oEngine->oBackBuffer; }
};

}  // namespace kelvo::test

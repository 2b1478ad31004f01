// A game on the headless platform with its display and input taken but no
// game prepared: each test sets the few variables its screen reads. Sounds
// are logged without files, the pointer moves one pixel per count so any
// position can be reached, and surfaces are made by the tests that draw them,
// from bitmaps whose every pixel names its source position.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Color.h"
#include "game/frmKelvo.h"
#include "media/TextRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/Bitmap.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {

// An enemy bullet put right on the ship, so that the next pass hits it.
inline void AimABulletAtTheShip(frmKelvo& k) {
    auto hit = k.cEnemyBullets.Spawn();
    Ge2DEngine::CreateSpriteInto(*hit, "EBullets", 0, 0, 3, 5);
    hit->lx = k.oPlayer->lx + 22;
    hit->ly = k.oPlayer->ly + 12;
    hit->i = 1;
    k.cEnemyBullets.Add(hit);
}

class ScreenGame {
public:
    ScreenGame() {
        hp.audio.requireFiles = false;
        game.sound.InitSound();
        game.oEngine = std::make_unique<Ge2DEngine>(hp.Get());
        game.oInput = std::make_unique<GeInput>(hp.Get());
        if (!game.oEngine->Init(640, 480, 16, true) || !game.oInput->Init()) {
            throw std::runtime_error("headless display or input refused");
        }
        game.oInput->MOUSE_SPEED = 1;
        hp.clock.Set(1000.0f);
    }

    kelvo::Surface& Back() { return *game.oEngine->oBackBuffer; }

    // A surface of the given size whose pixel (x, y) is CoordinatePixel(x, y).
    void MakeSurface(const std::string& name, int w, int h) {
        const std::string path = folder.File(name + ".bmp");
        WriteBitmap(path, w, h, CoordinateColour);
        if (!game.oEngine->LoadSurface(name, path, w, h, 0)) throw std::runtime_error("cannot load " + name);
    }

    // Holds keys down (or lets them go) and takes the frame's snapshot.
    void Keys(std::initializer_list<int> down) {
        hp.keyboard.ReleaseAll();
        for (int k : down) hp.keyboard.Press(k);
        game.oInput->CheckAllKeys();
    }

    // Moves the pointer to (x, y); the engine reads the motion at its next
    // UpdateMouse.
    void PointAt(int x, int y) {
        game.oInput->UpdateMouse();
        hp.mouse.Move(x - game.oInput->GetMouseX(), y - game.oInput->GetMouseY());
    }

    void Advance(double seconds) { hp.clock.Advance(seconds); }
    float Now() const { return hp.clock.seconds; }

    // Pixels lit (not black) inside the rectangle.
    int Lit(const Rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += Back().Pixel(x, y) != 0;
        return n;
    }

    TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    frmKelvo game{hp.Get()};
};

// Text pixels exist only once the text renderer draws; tests of where text
// lands skip before that.
inline bool TextIsDrawn() {
    int32_t w = 0, h = 0;
    text::TextRenderer().Measure("0", FontDesc{"Verdana", 8, true, false}, &w, &h);
    return w > 0;
}

}  // namespace kelvo::test

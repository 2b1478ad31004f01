// A game on the headless platform, set up by hand for the fight: the display
// is open, every sheet the fight draws from is a test bitmap whose pixels all
// differ from their neighbours (so a drawn picture shows which cell it came
// from), the ship stands at its start place and the tables hold the rows of a
// new game. Tests then put enemies, bullets and power-ups into `g` directly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/frmKelvo.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/Bitmap.h"
#include "tests/support/TestFolder.h"

namespace kelvo::test {

// Records the ship images the specials ask for.
class FightGame : public frmKelvo {
public:
    using frmKelvo::frmKelvo;
    void SetPlayerImage(int16_t Num) override {
        images.push_back(Num);
        g.intPlayerImage = Num;
    }
    std::vector<int16_t> images;
};

// A pattern in which every pixel differs from the ones around it and none is
// black (the colour key); exact in RGB565.
inline uint32_t SheetColour(int x, int y) {
    const uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u * 97u;
    const uint32_t r = (h >> 3) & 31, gr = (h >> 11) & 63, b = ((h >> 19) & 31) | 1;
    return (r << 3) | (gr << 2) << 8 | (b << 3) << 16;
}

struct Rectangle {
    int32_t x, y, w, h;
    bool operator==(const Rectangle&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rectangle& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

class Fight : public ::testing::Test {
protected:
    TestFolder folder{false};
    headless::HeadlessPlatform hp{folder.Path()};
    FightGame game{hp.Get()};
    GeGlobal& g = game.g;

    Fight() {
        hp.audio.requireFiles = false;
        game.sound.InitSound();
        game.oEngine = std::make_unique<Ge2DEngine>(hp.Get());
        if (!game.oEngine->Init(640, 480, 16, true)) throw std::runtime_error("no display");
        const struct {
            const char* name;
            int w, h;
        } sheets[] = {{"Enemies", 300, 288}, {"EBullets", 18, 5}, {"SExplosion", 120, 15}, {"BExplosion", 608, 32},
                      {"PowerUps", 150, 15}, {"Shield", 75, 75},  {"Bullets", 45, 15},     {"MyShip", 300, 50}};
        for (const auto& s : sheets) {
            const std::string path = folder.File(std::string(s.name) + ".bmp");
            WriteBitmap(path, s.w, s.h, SheetColour);
            if (!game.oEngine->LoadSurface(s.name, path, s.w, s.h, 0)) throw std::runtime_error("no sheet");
        }
        hp.clock.Set(1000);
        for (int16_t k = 1; k <= 6; ++k) {
            tEnemyKind& row = g.EnemyKinds(k);
            row.intHeight = row.intWidth = k < 6 ? 30 : 42;
            row.blnRandomLook = k == 1 || k == 2 || k == 6;
            row.blnRandomAnim = true;
            row.sngLookPeriod = 1.0f;
            row.sngAnimPeriod = 0.7f;
            row.lngHitScore = k * 100;
            row.lngKillScore = k * 500;
            row.lngDamage = k * 5;
        }
        const tWeapon weapons[] = {
            {40, -5, 1, 1, "shot", 5, 11}, {40, -5, 2, 3, "shot", 5, 5}, {35, -6, 3, 1, "shot", 3, 15}};
        for (int16_t n = 1; n <= 10; ++n) g.Weapons(n).intNumber = n;
        for (int n = 0; n < 3; ++n) g.Weapons(n + 1) = weapons[n];
        g.CurrentWeapon = g.Weapons(1);
        g.sngShield = 100;
        g.HighScores(10).Score = 1000;
        game.oPlayer = game.oEngine->CreateSprite("MyShip", 0, 0, 48, 30);
        Ship(296, 428);
    }

    void Ship(int32_t lx, int32_t ly, int32_t w = 48, int32_t h = 30) {
        game.oPlayer->lx = lx;
        game.oPlayer->ly = ly;
        game.oPlayer->lWidth = w;
        game.oPlayer->lHeight = h;
    }

    // A living enemy of kind k with its centre at (x, y), its pictures not
    // due to change, its shot not due for a long time.
    tEnemy& AddEnemy(int16_t k, float x, float y) {
        const int32_t n = g.Enemies.UBound() + 1;
        g.Enemies.Resize(n);
        tEnemy& e = g.Enemies(n);
        e.intKind = k;
        e.sngHitPoints = k * 50.0f;
        e.blnAlive = true;
        e.sngX = x;
        e.sngY = y;
        e.intLook = 1;
        e.intAnimFrame = 1;
        e.sngLookTime = e.sngAnimTime = hp.clock.seconds;
        e.sngShotInterval = 1000000;
        e.sngShotTime = hp.clock.seconds;
        return e;
    }

    // A player bullet of weapon n, its left-top at (lx, ly) before it moves.
    GeSprite& AddPlayerBullet(int16_t n, int32_t lx, int32_t ly, float speedX = 0) {
        const tWeapon& w = g.Weapons(n);
        auto b = game.oEngine->CreateSprite("Bullets", (n - 1) * 15, 0, w.intBulletWidth, w.intBulletHeight);
        b->lx = lx;
        b->ly = ly;
        b->lSpeedX = speedX;
        b->lSpeedY = w.sngSpeed;
        b->i = n;
        game.cPlayerBullets.Add(b);
        return *b;
    }

    // An enemy bullet of kind k as an enemy launches it.
    GeSprite& AddEnemyBullet(int16_t k, int32_t lx, int32_t ly) {
        auto b = game.oEngine->CreateSprite("EBullets", 3 * (k - 1), 0, 3, 5);
        b->lx = lx;
        b->ly = ly;
        b->lSpeedY = 2;
        b->i = k;
        game.cEnemyBullets.Add(b);
        return *b;
    }

    Surface& Back() { return *game.oEngine->oBackBuffer; }
    void ClearScreen() { game.oEngine->Clear(0); }

    // The smallest rectangle holding every lit pixel of the back buffer.
    Rectangle LitArea() {
        int32_t x0 = 640, y0 = 480, x1 = -1, y1 = -1;
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 640; ++x) {
                if (Back().Pixel(x, y) != 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < 0) return {0, 0, 0, 0};
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    // The picture at `at` on the screen is the cell (sx, sy, w x h) of the sheet.
    bool Shows(const char* sheet, int32_t sx, int32_t sy, const Rectangle& at) {
        const Surface* s = game.oEngine->FindSurface(sheet);
        for (int32_t dy = 0; dy < at.h; ++dy) {
            for (int32_t dx = 0; dx < at.w; ++dx) {
                if (Back().Pixel(at.x + dx, at.y + dy) != s->Pixel(sx + dx, sy + dy)) return false;
            }
        }
        return true;
    }

    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& p : hp.audio.played) names.push_back(p.substr(p.rfind('/')));
        return names;
    }
};

}  // namespace kelvo::test

// Power-ups and the timed specials.
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Motion.h"
#include "game/Roll.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// The power-up kinds by roll: the highest roll of each kind, the kind and the
// left edge of its picture on "PowerUps".
struct Drop {
    int32_t lastRoll;
    int16_t kind;
    int32_t left;
};
constexpr Drop kDrops[] = {
    {2, powerup::kShield, 45},      {6, powerup::kSpread, 60},  {12, powerup::kLaser, 75},
    {20, powerup::kPoints5000, 15}, {45, powerup::kRepair, 30}, {96, powerup::kPoints1000, 0},
};

}  // namespace

void frmKelvo::AddRandomPowerUp(int32_t j) {
    // One roll of 1 to 288; above 96 nothing drops, so about one kill in
    // three leaves a power-up, the specials the rarest.
    const int32_t r = RollOneTo(Rnd(), 288, "power-up roll");
    const Drop* drop = nullptr;
    for (const Drop& d : kDrops) {
        if (r <= d.lastRoll) {
            drop = &d;
            break;
        }
    }
    if (!drop) return;
    const tEnemy& e = g.Enemies(j);
    std::shared_ptr<GeSprite> p = cPowerUps.Spawn();
    // Not made oSprite: a second holder would keep a power-up collected in
    // this very frame from being reused by the collection.
    Ge2DEngine::CreateSpriteInto(*p, "PowerUps", drop->left, 0, 15, 15);
    p->i = drop->kind;
    p->lx = NearestI32(e.sngX, "power-up x");
    p->ly = NearestI32(e.sngY, "power-up y");
    p->lWidth = 15;
    p->lHeight = 15;
    p->lSpeedY = 2.0f;
    cPowerUps.Add(std::move(p));
}

void frmKelvo::DrawPowerUp() {
    const GeSprite& ship = Player();
    const int32_t rs = NearestI32((int64_t{ship.lWidth} + ship.lHeight) / 4.0);
    const int32_t sx = NearestI32(ship.lWidth / 2.0 + ship.lx);
    const int32_t sy = NearestI32(ship.lHeight / 2.0 + ship.ly);
    cPowerUps.ForEach([&](GeSprite& p) {
        bool keep = true;
        const int32_t ux = NearestI32(p.lWidth / 2.0 + p.lx, "power-up x");
        const int32_t uy = NearestI32(p.lHeight / 2.0 + p.ly + p.lSpeedY, "power-up y");
        const int32_t ru = NearestI32(p.lWidth / 2.0);
        // The centre is rounded before the fall, so an odd ly falls 1 pixel
        // once and 2 pixels a frame from then on.
        p.ly = NearestI32(uy - p.lHeight / 2.0, "power-up y");
        if (CirclesMeet(sx, sy, rs, ux, uy, ru)) {
            keep = false;
            switch (p.i) {
                case powerup::kShield: BeginSpecial(special::kShield, 15); break;
                case powerup::kPoints1000: g.lngScore = Lng(g.lngScore) + 1000; break;
                case powerup::kRepair: g.sngShield = g.sngShield + 10.0f > 100 ? 100.0f : g.sngShield + 10.0f; break;
                case powerup::kPoints5000: g.lngScore = Lng(g.lngScore) + 5000; break;
                case powerup::kSpread: BeginSpecial(special::kSpread, 15); break;
                case powerup::kLaser: BeginSpecial(special::kLaser, 15); break;
                default: break;
            }
        }
        // Below the screen's last row it has fallen behind the status bar for good.
        if (keep && p.ly <= kScreenHeight) {
            oEngine->DrawSprite(p);
            return true;
        }
        return false;
    });
}

void frmKelvo::BeginSpecial(int16_t Index, float sngSecondsLength) {
    float length = sngSecondsLength;
    if (g.intSpecial != special::kNone) {
        if (g.intSpecial == Index) {
            // The same special again: what was left of it, plus the new length.
            length = g.sngSpecialLength + g.sngSpecialStart - Timer() + sngSecondsLength;
        } else {
            EndSpecial();
        }
    }
    g.intSpecial = Index;
    g.sngSpecialStart = Timer();
    g.sngSpecialLength = length;
    if (Index == special::kSpread) {
        g.CurrentWeapon = g.Weapons(weapon::kSpread);
        SetPlayerImage(2);
    } else if (Index == special::kLaser) {
        g.CurrentWeapon = g.Weapons(weapon::kLaser);
        SetPlayerImage(3);
    }
}

void frmKelvo::EndSpecial() {
    if (g.intSpecial == special::kSpread || g.intSpecial == special::kLaser) {
        g.CurrentWeapon = g.Weapons(weapon::kGun);
        SetPlayerImage(1);
    }
    g.intSpecial = special::kNone;
    g.sngSpecialLength = 0;
    g.sngSpecialStart = 0;
}

void frmKelvo::DoSpecial() {
    if (g.intSpecial == special::kNone) return;
    const float end = g.sngSpecialLength + g.sngSpecialStart;
    if (Timer() > end) {
        EndSpecial();
        return;
    }
    if (g.intSpecial == special::kShield) {
        const GeSprite& ship = Player();
        GeSprite& bubble = WorkSprite("Shield", 0, 0, 75, 75);
        bubble.lx = NearestI32(ship.lWidth / 2.0 + ship.lx - bubble.lWidth / 2.0 + 0.5, "shield x");
        bubble.ly = NearestI32(ship.lHeight / 2.0 + ship.ly - bubble.lHeight / 2.0 - 0.5, "shield y");
        oEngine->DrawSprite(bubble);
    }
}

}  // namespace kelvo

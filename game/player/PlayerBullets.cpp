// The player's bullets and their hits.
#include "base/Numeric.h"
#include "game/Explosions.h"
#include "game/Motion.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

// Returning false from the callback ends a bullet and true keeps it for the next frame. Enemies
// are tried in index order, so where two overlap, an ordinary bullet hits the one with the lower
// index.
void frmKelvo::DrawPlayerBullets() {
    cPlayerBullets.ForEach([this](GeSprite& b) {
        MoveBySpeed(b);
        if (OffScreen(b)) return false;

        bool flying = true;
        const int32_t rb = NearestI32(b.lWidth / 2.0);
        // The centre is taken once: a laser that pierces several enemies in
        // one frame is tested against where it was before the first hit.
        const int32_t bx = NearestI32(b.lWidth / 2.0 + b.lx);
        const int32_t by = NearestI32(b.lHeight / 2.0 + b.ly);
        for (int32_t j = 1; j <= g.Enemies.UBound() && flying; ++j) {
            tEnemy& e = g.Enemies(j);
            if (!e.blnAlive) continue;
            const tEnemyKind& kind = g.EnemyKinds(e.intKind);
            // Both radii are half widths; heights play no part in the hit test.
            const int32_t re = NearestI32(kind.intWidth / 2.0);
            const int32_t ex = NearestI32(e.sngX, "enemy x");
            const int32_t ey = NearestI32(e.sngY, "enemy y");
            if (!CirclesMeet(ex, ey, re, bx, by, rb)) continue;

            if (b.i == weapon::kLaser) {
                // The laser is not spent: it goes on from the enemy's top edge.
                b.ly = NearestI32(e.sngY - kind.intHeight / 2.0 - b.lHeight, "laser y");
            } else {
                flying = false;
            }
            // The bullet carries the number of the weapon that fired it, so its damage stays the
            // same if CurrentWeapon changes while it flies.
            e.sngHitPoints = e.sngHitPoints - g.Weapons(b.i).sngDamage;
            // Zero hit points still counts as alive: with 10 points and a damage of 5, the third
            // hit kills.
            if (e.sngHitPoints >= 0) {
                g.lngScore = Lng(g.lngScore) + kind.lngHitScore;
            } else {
                // Later bullets in this pass skip a dead enemy, so its kill score and the count of
                // enemies left change only once.
                e.blnAlive = false;
                g.lngScore = Lng(g.lngScore) + kind.lngKillScore;
                AppendExplosion(g.BigExplosions, g.lngBigExplosionCount, Sub16(ex, 16, "explosion x"),
                                Sub16(ey, 16, "explosion y"));
                AddRandomPowerUp(j);
                PlayWave(pathBigExplosion_);
                g.lngEnemiesLeft = Lng(g.lngEnemiesLeft) - 1;
                if (g.lngEnemiesLeft == 0) {
                    blnLevelCleared = true;
                    lngNextLevelTime = NearestI32(static_cast<double>(Timer()) + 4, "next level time");
                }
            }
            // Every hit leaves a small explosion at the bullet's centre, a kill included.
            AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, NearestI16(bx - 7.5, "explosion x"),
                            Sub16(by, 13, "explosion y"));
            PlayWave(pathSmallExplosion_);
        }
        if (!flying) return false;
        oEngine->DrawSprite(b);
        return true;
    });
}

}  // namespace kelvo

// Enemy bullets and the damage they do.
#include "base/Numeric.h"
#include "game/Explosions.h"
#include "game/Motion.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::DrawEnemyBullets() {
    const GeSprite& ship = Player();
    cEnemyBullets.ForEach([&](GeSprite& b) {
        MoveBySpeed(b);
        if (OffScreen(b)) return false;

        const int32_t rb = NearestI32(b.lWidth / 2.0);
        const int32_t bx = NearestI32(b.lWidth / 2.0 + b.lx);
        const int32_t by = NearestI32(b.lHeight / 2.0 + b.ly);
        const int32_t px = NearestI32(ship.lWidth / 2.0 + ship.lx);
        const int32_t py = NearestI32(ship.lHeight / 2.0 + ship.ly);
        // The shield bubble is 75 pixels across and takes the hits itself.
        const int32_t rp = g.intSpecial == special::kShield ? NearestI32(75 / 2.0) : NearestI32(ship.lWidth / 2.0);
        if (!CirclesMeet(px, py, rp, bx, by, rb)) {
            oEngine->DrawSprite(b);
            return true;
        }

        if (g.intSpecial != special::kShield) {
            g.sngShield = static_cast<float>(static_cast<double>(g.sngShield) - g.EnemyKinds(b.i).lngDamage);
        }
        if (!(g.sngShield > 0)) {
            // Ended again for every further hit of the frame; the result is
            // the same each time.
            EndTheGame();
        }
        AppendExplosion(g.SmallExplosions, g.lngSmallExplosionCount, NearestI16(bx - 7.5, "explosion x"),
                        Sub16(by, 13, "explosion y"));
        PlayWave(pathSmallExplosion_);
        return false;
    });
}

}  // namespace kelvo

// Enemy bullets and the damage they do.
#include <cmath>

#include "game/enemies/Explosions.h"
#include "game/frmKelvo.h"
#include "platform/Numeric.h"

namespace kelvo {

void frmKelvo::DrawEnemyBullets() {
    // The ship comes into being blank at its first use.
    if (!oPlayer) oPlayer = std::make_shared<GeSprite>();
    cEnemyBullets.ForEach([this](GeSprite& b) {
        b.lx = NearestI32(b.lSpeedX + static_cast<double>(b.lx), "enemy bullet x");
        b.ly = NearestI32(b.lSpeedY + static_cast<double>(b.ly), "enemy bullet y");
        if (int64_t{b.lx} + b.lWidth < 0 || b.lx > 640 || b.ly > 480 || int64_t{b.ly} + b.lHeight < 0) return false;

        const GeSprite& ship = *oPlayer;
        const int32_t rb = NearestI32(b.lWidth / 2.0);
        const int32_t bx = NearestI32(b.lWidth / 2.0 + b.lx);
        const int32_t by = NearestI32(b.lHeight / 2.0 + b.ly);
        const int32_t px = NearestI32(ship.lWidth / 2.0 + ship.lx);
        const int32_t py = NearestI32(ship.lHeight / 2.0 + ship.ly);
        // The shield bubble is 75 pixels across and takes the hits itself.
        const int32_t rp = g.intSpecial == 1 ? NearestI32(75 / 2.0) : NearestI32(ship.lWidth / 2.0);
        const double dx = static_cast<double>(px) - bx, dy = static_cast<double>(py) - by;
        if (!(std::sqrt(dx * dx + dy * dy) <= static_cast<double>(rp) + rb)) {
            oEngine->DrawSprite(b);
            return true;
        }

        if (g.intSpecial != 1) g.sngShield = static_cast<float>(static_cast<double>(g.sngShield) - g.EnemyKinds(b.i).lngDamage);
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

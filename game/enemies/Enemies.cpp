// Enemy movement, drawing and firing.
#include <cmath>

#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Motion.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// Where look L, frame F of kind k lies on "Enemies": kinds 1 to 5 side by
// side, two columns each; kind 6 below them, its looks in the other order.
void EnemyCell(int32_t k, int32_t w, int32_t h, int32_t look, int32_t frame, int32_t& left, int32_t& top) {
    const int32_t lookRow = (look == 2 || look == 4) ? 2 * h : 0;
    const int32_t frameRow = frame == 2 ? h : 0;
    if (k == 6) {
        left = look > 2 ? 0 : w;
        top = 120 + lookRow + frameRow;
    } else {
        left = 2 * Lng(w) * (k - 1) + (look > 2 ? w : 0);
        top = lookRow + frameRow;
    }
}

}  // namespace

void frmKelvo::DrawEnemies() {
    const GeSprite& ship = Player();

    // The formation's top, destroyed enemies included; when all of it is in
    // view, an enemy leaving the bottom re-enters 100 pixels above the screen.
    g.sngTopEnemyY = 500;
    for (int32_t i = 1; i <= g.Enemies.UBound(); ++i) {
        if (g.Enemies(i).sngY < g.sngTopEnemyY) g.sngTopEnemyY = g.Enemies(i).sngY;
    }
    if (g.sngTopEnemyY > 0) g.sngTopEnemyY = 220;

    const double s = g.sngEnemySpeed;
    for (int32_t i = 1; i <= g.Enemies.UBound(); ++i) {
        tEnemy& e = g.Enemies(i);
        if (!e.blnAlive) continue;
        const int32_t k = e.intKind;
        const tEnemyKind& kind = g.EnemyKinds(k);
        const int32_t w = kind.intWidth;
        const int32_t h = kind.intHeight;

        if (Timer() - e.sngLookTime > kind.sngLookPeriod) {
            e.intLook = e.intLook == 4 ? int16_t{1} : Int(e.intLook) + 1;
            e.sngLookTime = Timer();
        }
        if (Timer() - e.sngAnimTime > kind.sngAnimPeriod) {
            e.intAnimFrame = e.intAnimFrame == 1 ? 2 : 1;
            e.sngAnimTime = Timer();
        }
        int32_t left = 0, top = 0;
        EnemyCell(k, w, h, e.intLook, e.intAnimFrame, left, top);
        GeSprite& picture = WorkSprite("Enemies", left, top, w, h);

        if (h / 2.0 + e.sngY >= 0) {
            const double y = e.sngY, x = e.sngX;
            e.sngY = static_cast<float>(y + 1.5 * s + (y + 50) / 240 * (0.5 * s) + std::fabs(320 - x) / 320 * 0.08);
            e.sngX = static_cast<float>(
                (320 - w) * std::sin(e.sngY * kRadiansPerDegree * g.sngWaveFrequency + e.sngPhase) + 320);
            picture.lx = NearestI32(e.sngX - w / 2.0, "enemy x");
            picture.ly = NearestI32(e.sngY - h / 2.0, "enemy y");
            oEngine->DrawSprite(picture);
            if (picture.ly > kScreenHeight) {
                e.sngY = g.sngTopEnemyY - 320;
                g.lngScore = Lng(g.lngScore) - 100;
            }
        } else {
            // Waiting above the screen: the shot time is kept fresh, so an
            // enemy does not come in with a shot long overdue.
            e.sngY = static_cast<float>(e.sngY + 0.5);
            e.sngShotTime = static_cast<float>(Timer() + (Rnd() - 0.25) * 5 * e.sngShotInterval);
        }

        const double offShip = std::fabs(static_cast<double>(e.sngX) - ship.lx);
        if (offShip < 10) e.sngShotTime = static_cast<float>(e.sngShotTime - 0.2 - offShip / 10 * 0.1);

        if (Timer() > e.sngShotInterval + e.sngShotTime && h / 2.0 + e.sngY > 0) {
            e.sngShotTime = Timer();
            std::shared_ptr<GeSprite> bullet = cEnemyBullets.Spawn();
            // Not made oSprite: a second holder would keep a bullet spent in
            // this very frame from being reused by the collection.
            Ge2DEngine::CreateSpriteInto(*bullet, "EBullets", 3 * Lng(k - 1), 0, 3, 5);
            bullet->lx = NearestI32(e.sngX - std::floor(Rnd() * 2.0) + 1, "enemy bullet x");
            bullet->ly = NearestI32(h + static_cast<double>(e.sngY), "enemy bullet y");
            bullet->i = static_cast<int16_t>(k);
            bullet->lSpeedY = 2;
            cEnemyBullets.Add(std::move(bullet));
            PlayWave(pathEShot_);
        }
    }
}

}  // namespace kelvo

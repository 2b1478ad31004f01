// Firing and reloading: the fire gate, the clip and the three firing
// patterns of the weapons.
#include <cmath>

#include "base/Numeric.h"
#include "game/Motion.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

void frmKelvo::CheckFire() {
    if (!oInput->GetKeyState(dik::SPACE)) return;
    if (!(Timer() - g.sngFireInterval > g.sngLastShot) || g.intAmmo <= 0) return;
    g.sngLastShot = Timer();

    const tWeapon& weapon = g.CurrentWeapon;
    if (shotSoundPath_.empty() || shotSoundName_ != weapon.strSound) {
        shotSoundName_ = weapon.strSound;
        shotSoundPath_ = ShotSoundPath(weapon.strSound);
    }
    PlayWave(shotSoundPath_);

    const int32_t score = Lng(g.lngScore) - 5;
    g.lngScore = score < 0 ? 0 : score;
    g.intAmmo = Int(g.intAmmo) - 1;

    const GeSprite& ship = Player();
    // Bullets are not made oSprite: a second holder would keep a finished
    // bullet from being reused by the collection.
    auto launch = [&](double left, double top, float speedX, float speedY) {
        SpriteCollection::Ptr bullet = cPlayerBullets.Spawn();
        Ge2DEngine::CreateSpriteInto(*bullet, "Bullets", (Lng(weapon.intNumber) - 1) * 15, 0, weapon.intBulletWidth,
                                     weapon.intBulletHeight);
        bullet->lx = NearestI32(left, "bullet x");
        bullet->ly = NearestI32(top, "bullet y");
        bullet->lSpeedX = speedX;
        bullet->lSpeedY = speedY;
        bullet->i = weapon.intNumber;
        cPlayerBullets.Add(std::move(bullet));
    };

    if (weapon.intNumber == weapon::kGun) {
        // The left or the right gun, at random.
        const double gun = WholePart(Rnd() * 2.0);
        const double left = gun == 0 ? ship.lWidth / 2.0 + ship.lx - 12 : ship.lWidth / 2.0 + ship.lx + 7;
        launch(left, ship.ly, 0, weapon.sngSpeed);
    } else if (weapon.intNumber == weapon::kLaser) {
        launch(ship.lWidth / 2.0 + ship.lx - 1, ship.ly, 0, weapon.sngSpeed);
    } else {
        const int16_t n = weapon.intBullets;
        const float a0 = n <= 15 ? static_cast<float>(60 - (Int(n) - 3) * 60 / 50.0) : 0.0f;
        const int16_t gaps = Int(n) - 1;
        if (gaps == 0) throw GameFailure("division by zero in the spread of a one-bullet weapon");
        for (int16_t k = 1; k <= n; ++k) {
            const float angle = static_cast<float>(static_cast<double>(k - 1) / gaps * (180 - 2.0 * a0) + a0);
            const double radians = static_cast<double>(angle) * kRadiansPerDegree;
            launch(ship.lWidth / 2.0 + ship.lx - 2, ship.ly - 2.0,
                   static_cast<float>(weapon.sngSpeed * std::cos(radians)),
                   static_cast<float>(weapon.sngSpeed * std::sin(radians)));
        }
    }
}

void frmKelvo::CheckReload() {
    // The mark does not move while the clip is full, so the first round fired
    // from a full clip comes back in the same frame.
    if (g.intAmmo < g.intMaxAmmo && Timer() - g.sngReloadInterval > g.sngLastReload) {
        g.intAmmo = Int(g.intAmmo) + 1;
        g.sngLastReload = Timer();
    }
}

}  // namespace kelvo

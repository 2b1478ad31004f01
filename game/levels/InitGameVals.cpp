// Preparing a new game: every game value in its start state, in a fixed
// order, because the random draws of the first level and the starfield
// follow one another.
#include "base/Numeric.h"
#include "base/ScreenSize.h"
#include "game/Rules.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

void FillEnemyKinds(Table1<tEnemyKind, 10>& kinds) {
    for (int32_t k = 1; k <= 6; ++k) {
        tEnemyKind& row = kinds(k);
        row.intHeight = k < 6 ? 30 : 42;
        row.intWidth = row.intHeight;
        row.blnRandomLook = k == 1 || k == 2 || k == 6;
        row.blnRandomAnim = true;
        row.sngLookPeriod = 1.0f;
        row.sngAnimPeriod = 0.7f;
        row.lngHitScore = Lng(k) * 100;
        row.lngKillScore = Lng(k) * 500;
        row.lngDamage = Lng(k) * 5;
        // Ties go to the even neighbour: kind 1 gets 4, kind 5 gets 10.
        row.lngShotSeconds = NearestI32(k / 2.0 + (k + 3), "enemy shot seconds");
    }
}

void FillWeapons(Table1<tWeapon, 10>& weapons) {
    for (int16_t w = 1; w <= Table1<tWeapon, 10>::UBound(); ++w) weapons(w).intNumber = w;
    auto fill = [&](int16_t w, float damage, float speed, int16_t bullets, int16_t width, int16_t height) {
        tWeapon& row = weapons(w);
        row.sngDamage = damage;
        row.sngSpeed = speed;
        row.intBullets = bullets;
        row.strSound = "shot";
        row.intBulletWidth = width;
        row.intBulletHeight = height;
    };
    fill(weapon::kGun, 40, -5, 1, 5, 11);
    fill(weapon::kSpread, 40, -5, 3, 5, 5);
    fill(weapon::kLaser, 35, -6, 1, 3, 15);
}

}  // namespace

void frmKelvo::LoadWaves() {
    Table1<tWeapon, 10> weapons;
    FillWeapons(weapons);
    for (int16_t w = 1; w <= Table1<tWeapon, 10>::UBound(); ++w) {
        if (!weapons(w).strSound.empty()) sound.LoadWave(ShotSoundPath(weapons(w).strSound));
    }
    for (const std::string* path : {&pathEShot_, &pathSmallExplosion_, &pathBigExplosion_}) sound.LoadWave(*path);
}

void frmKelvo::InitGameVals() {
    // Nothing of the last game goes on into this one: its score would add up
    // in the table, a level cleared just before its end would skip level 1,
    // and its shots would still be flying.
    g.lngScore = 0;
    blnLevelCleared = false;
    cPlayerBullets.Clear();
    cEnemyBullets.Clear();
    cPowerUps.Clear();

    FillEnemyKinds(g.EnemyKinds);

    // The old entries stay in the lists; only the counts say what is drawn.
    g.lngBigExplosionCount = 0;
    g.lngSmallExplosionCount = 0;

    g.sngGameDelay = 11;
    g.sngDelayStep = 1.0f;
    g.sngPointerFrame = 1.0f;

    NewLevel(1);

    g.intMaxAmmo = 20;
    g.intAmmo = 20;
    g.sngFireInterval = 0.1f;
    g.sngLastShot = 0;
    g.sngReloadInterval = 0.25f;
    g.sngLastReload = 0;

    g.sngShield = 100;
    g.intSpecial = special::kNone;
    g.sngSpecialLength = 0;
    g.sngSpecialStart = 0;

    SetPlayerImage(1);

    FillWeapons(g.Weapons);
    g.CurrentWeapon = g.Weapons(weapon::kGun);

    if (!oEngine) throw GameFailure("a new game needs the engine");
    oSprite = oEngine->CreateSprite("MyShip", (Lng(g.intPlayerImage) - 1) * 15, 0, g.intPlayerWidth, g.intPlayerHeight);
    oSprite->lx = 320;
    oSprite->ly = 428;
    oPlayer = oSprite;

    for (int32_t i = 1; i <= Table1<tStar, 20>::UBound(); ++i) {
        tStar& star = g.Stars(i);
        star.sngX = static_cast<float>(WholePart(Rnd() * static_cast<double>(kScreenWidth)));
        star.sngY = static_cast<float>(WholePart(Rnd() * static_cast<double>(kScreenHeight)));
        star.sngSpeed = Rnd() + 0.5f;
    }

    LoadHighScores();
}

}  // namespace kelvo

// The game's shared variables and record types. Every game procedure reads
// and writes them directly; all start at zero, false or empty.
#pragma once

#include <cstdint>
#include <string>

#include "base/Table.h"

namespace kelvo {

// Plain records for scores, stars, explosions, weapons and enemies, which GeGlobal gathers with
// the loose counters and timers into one shared state. A tEnemy holds what changes for a single
// enemy, while its intKind picks the row of EnemyKinds that gives size and periods, so the kind
// must be set before the enemy is drawn. An enemy's time fields hold clock readings to compare
// with Timer(), not countdowns.
struct tEnemyKind {
    int16_t intHeight = 0;
    int16_t intWidth = 0;
    bool blnRandomLook = false;
    bool blnRandomAnim = false;
    float sngLookPeriod = 0;
    float sngAnimPeriod = 0;
    int32_t lngHitScore = 0;
    int32_t lngKillScore = 0;
    int32_t lngDamage = 0;
    int32_t lngShotSeconds = 0;
};

struct tEnemy {
    int16_t intKind = 0;
    float sngHitPoints = 0;
    bool blnAlive = false;
    // The enemy's centre, not its corner: drawing subtracts half the width and height. In view, x
    // is computed afresh from sngY each frame, so a change to x alone is lost.
    float sngX = 0;
    float sngY = 0;
    int16_t intLook = 0;
    int16_t intAnimFrame = 0;
    float sngLookTime = 0;
    float sngAnimTime = 0;
    float sngPhase = 0;
    float sngShotInterval = 0;
    // A shot is due once Timer() passes sngShotInterval + sngShotTime: with 4 and 10, after 14.
    // Lowering this value brings the shot nearer.
    float sngShotTime = 0;
};

struct tExplosion {
    int16_t intX = 0;
    int16_t intY = 0;
    int16_t intFrame = 0;
    float sngFrameTime = 0;
};

struct tWeapon {
    float sngDamage = 0;
    float sngSpeed = 0;
    int16_t intNumber = 0;
    int16_t intBullets = 0;
    std::string strSound;
    int16_t intBulletWidth = 0;
    int16_t intBulletHeight = 0;
};

struct tStar {
    float sngX = 0;
    float sngY = 0;
    float sngSpeed = 0;
};

struct tHighScore {
    std::string Name;
    int32_t Score = 0;
};

struct GeGlobal {
    Table1<tHighScore, 10> HighScores;
    Table1<tStar, 20> Stars;
    List1<tExplosion> SmallExplosions;
    int32_t lngSmallExplosionCount = 0;
    List1<tExplosion> BigExplosions;
    int32_t lngBigExplosionCount = 0;
    List1<tEnemy> Enemies;
    Table1<tEnemyKind, 10> EnemyKinds;
    Table1<tWeapon, 10> Weapons;
    tWeapon CurrentWeapon;
    int16_t intAmmo = 0;
    int16_t intMaxAmmo = 0;
    float sngFireInterval = 0;
    float sngLastShot = 0;
    float sngReloadInterval = 0;
    float sngLastReload = 0;
    int16_t intSpecial = 0;
    float sngSpecialStart = 0;
    float sngSpecialLength = 0;
    float sngShield = 0;
    int16_t intPlayerImage = 0;
    int16_t intPlayerWidth = 0;
    int16_t intPlayerHeight = 0;
    int32_t lngCurrentLevel = 0;
    int32_t lngEnemiesLeft = 0;
    float sngEnemySpeed = 0;
    // Degrees of the sideways sine per pixel of descent: at 1, an enemy swings through one full
    // wave in 360 pixels.
    float sngWaveFrequency = 0;
    int32_t lngWaveSize = 0;
    float sngTopEnemyY = 0;
    int32_t lngScore = 0;
    float sngPauseStart = 0;
    int16_t intMenuPage = 0;
    int16_t intMenuItem = 0;
    float sngMenuKeyTime = 0;
    float sngDelayStep = 0;
    float sngGameDelay = 0;
    float sngPointerFrame = 0;
    float sngClickTime = 0;
    float sngNameKeyTime = 0;
    float sngCursorTime = 0;
    int16_t intCursorBlink = 0;
    std::string strPlayerName;
    int32_t lngLastNameKey = 0;
    float sngGameOverTime = 0;
};

}  // namespace kelvo

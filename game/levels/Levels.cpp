// The ten levels: building a formation and moving on when a level is cleared.
#include <cmath>

#include "base/Numeric.h"
#include "game/Motion.h"
#include "game/Roll.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// Levels 4 to 10 draw m uniform over 1 to R; a small m picks a stronger kind.
int32_t KindRange(int32_t level) {
    switch (level) {
        case 4: return 10;
        case 5: return 4;
        case 6: return 2;
        default: return 65 - Lng(level) * 5;  // 30, 25, 20, 15 on levels 7 to 10
    }
}

}  // namespace

void frmKelvo::EndTheGame() {
    if (g.lngScore < g.HighScores(10).Score) {
        blnGameOver = true;
    } else {
        OpenNameEntry();
    }
}

void frmKelvo::NewLevel(int32_t lngLevel) {
    g.lngCurrentLevel = lngLevel;
    if (lngLevel < 1 || lngLevel > 10) {
        // Past the last level: the game is over.
        EndTheGame();
        return;
    }

    const int32_t L = lngLevel;
    int32_t n = 0;
    if (L <= 3) {
        n = Lng(L) * 25 + 5;
        g.sngEnemySpeed = static_cast<float>((L - 1) * 0.02 + 0.1);
        g.sngWaveFrequency = 5;
    } else if (L <= 6) {
        n = Lng(L) * 5 + 5;
        g.sngEnemySpeed = static_cast<float>((L - 4) * 0.05 + 0.1);
        g.sngWaveFrequency = 5;
    } else {
        n = Lng(L) * 5 + 5;
        g.sngEnemySpeed = static_cast<float>((L - 7) * 0.06 + 0.1);
        g.sngWaveFrequency = 4;
    }
    g.lngWaveSize = 15;
    g.lngEnemiesLeft = n;

    for (int32_t i = 1; i <= n; ++i) {
        tEnemy& e = NewEnemy;
        if (L <= 3) {
            e.intKind = 1;
        } else {
            const int32_t m = RollOneTo(Rnd(), KindRange(L), "enemy kind");
            if (L <= 6) {
                e.intKind = m == 1 ? 2 : 1;
            } else {
                e.intKind = m <= 3 ? 3 : (m <= 10 ? 2 : 1);
            }
        }
        const tEnemyKind& kind = g.EnemyKinds(e.intKind);

        // Both values are drawn whether or not the kind uses them, so the
        // sequence of draws does not depend on the kind.
        const float rLook = Rnd();
        e.intLook = kind.blnRandomLook ? CheckedCast<int16_t>(RollOneTo(rLook, 4, "enemy look")) : int16_t{1};
        const float rAnim = Rnd();
        e.intAnimFrame = kind.blnRandomAnim ? CheckedCast<int16_t>(RollOneTo(rAnim, 2, "enemy frame")) : int16_t{1};

        e.sngHitPoints = Int(e.intKind) * 50;
        e.blnAlive = true;
        e.sngPhase = Rnd() * 100.0f;

        const int32_t grp = Lng(i) / g.lngWaveSize;
        const int32_t place = i - Lng(grp) * g.lngWaveSize;
        if (L <= 3) {
            e.sngY = static_cast<float>(42 * (place / (g.lngWaveSize / 2.0) + 1) - 320.0 * grp);
        } else {
            e.sngY = static_cast<float>(42 * (static_cast<double>(i) / n + 1) - 320.0 * grp);
        }
        e.sngX = static_cast<float>(
            std::sin(static_cast<double>(e.sngY) * kRadiansPerDegree * g.sngWaveFrequency + e.sngPhase) * 320 + 320);

        if (L == 1) {
            e.sngShotInterval = 1000000.0f;
        } else {
            const double divisor = L <= 3 ? L / 3.0 : L / 6.0;
            e.sngShotInterval = static_cast<float>(kind.lngShotSeconds / divisor);
        }
        e.sngShotTime = Timer() + Rnd() * 5.0f * e.sngShotInterval;

        e.sngLookTime = Timer() - Rnd() * kind.sngLookPeriod;
        e.sngAnimTime = Timer() - Rnd() * kind.sngAnimPeriod;

        // The first enemy drops whatever the previous level left.
        g.Enemies.Resize(i);
        g.Enemies(i) = e;
    }
}

void frmKelvo::CheckNewLevel() {
    if (!blnLevelCleared) return;
    if (!(static_cast<double>(Timer()) > lngNextLevelTime)) return;
    g.intAmmo = g.intMaxAmmo;
    g.sngShield = g.sngShield + 50 > 100 ? 100.0f : g.sngShield + 50;
    NewLevel(Lng(g.lngCurrentLevel) + 1);
    blnLevelCleared = false;
}

}  // namespace kelvo

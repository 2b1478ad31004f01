/*
 * Reduces the game's state to one 64-bit number, so that two states can be compared by their
 * hashes. GameStateHash feeds fields in a fixed order to a StateHasher, through an Add overload
 * for each compound type. Adding, dropping, reordering or retyping a field changes the result, so
 * hashes compare only between builds that feed the same sequence.
 */
#include "game/GameStateHash.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "base/Fnv1a.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

// Every value goes in by its bytes as they lie in memory (floats by their
// bits), a Boolean as one byte, a text as its length and then its bytes.
class StateHasher {
public:
    template <typename T>
    void operator()(T v) {
        // Pointers and structs are refused here: a pointer would hash an address that differs
        // between runs, and a struct could bring in padding bytes.
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_same_v<T, bool>) {
            const unsigned char c = v ? 1 : 0;
            fnv_.Add(&c, 1);
        } else {
            fnv_.Add(&v, sizeof v);
        }
    }
    // The length keeps neighbouring texts apart: "ab" then "c" would otherwise give the same bytes
    // as "a" then "bc".
    void operator()(const std::string& s) {
        (*this)(static_cast<uint32_t>(s.size()));
        fnv_.Add(s.data(), s.size());
    }
    uint64_t Value() const { return fnv_.Value(); }

private:
    Fnv64 fnv_;
};

void Add(StateHasher& f, const GeSprite& s) {
    // The comma operator evaluates from left to right, so the fields go in as written.
    f(s.lOffsetX), f(s.lOffsetY), f(s.lWidth), f(s.lHeight), f(s.sSurfaceName);
    f(s.lx), f(s.ly), f(s.lSpeedX), f(s.lSpeedY), f(s.i), f(s.aZoom);
}

void Add(StateHasher& f, const SpriteCollection& c) {
    // The count marks where one collection ends, so a sprite moved from the end of one to the
    // start of the next still changes the hash.
    f(c.Count());
    for (int32_t k = 1; k <= c.Count(); ++k) Add(f, *c.ItemPtr(k));
}

void Add(StateHasher& f, const List1<tExplosion>& list, int32_t count) {
    f(count), f(list.UBound());
    // Runs to the list's upper bound and not to count, so entries beyond the count in use also
    // affect the hash.
    for (int32_t k = 1; k <= list.UBound(); ++k) {
        const tExplosion& e = list(k);
        f(e.intX), f(e.intY), f(e.intFrame), f(e.sngFrameTime);
    }
}

void Add(StateHasher& f, const tWeapon& w) {
    f(w.sngDamage), f(w.sngSpeed), f(w.intNumber), f(w.intBullets), f(w.strSound), f(w.intBulletWidth),
        f(w.intBulletHeight);
}

}  // namespace

uint64_t GameStateHash(const frmKelvo& game) {
    StateHasher f;
    const GeGlobal& g = game.g;
    // The screen and the shell.
    f(game.blnRunning), f(game.blnGameStarted), f(game.blnHighScoreScreen), f(game.blnPaused);
    f(game.blnInputHighScore), f(game.blnGameOver), f(game.sngGameOverStart);
    f(game.lngNextLevelTime), f(game.blnLevelCleared);
    // The player.
    f(g.lngScore), f(g.sngShield), f(g.lngCurrentLevel), f(g.lngEnemiesLeft);
    f(g.intAmmo), f(g.intMaxAmmo), f(g.sngFireInterval), f(g.sngLastShot), f(g.sngReloadInterval), f(g.sngLastReload);
    f(g.intSpecial), f(g.sngSpecialStart), f(g.sngSpecialLength);
    f(g.intPlayerImage), f(g.intPlayerWidth), f(g.intPlayerHeight);
    Add(f, g.CurrentWeapon);
    // Whether there is a player goes in first, as a byte of its own, and the sprite follows only
    // if it exists.
    f(static_cast<bool>(game.oPlayer));
    if (game.oPlayer) Add(f, *game.oPlayer);
    // The enemies and everything flying.
    f(g.sngEnemySpeed), f(g.sngWaveFrequency), f(g.lngWaveSize), f(g.sngTopEnemyY);
    f(g.Enemies.UBound());
    // Each entry goes in whole whatever its blnAlive says, so leftover values in a dead enemy
    // count as well.
    for (int32_t k = 1; k <= g.Enemies.UBound(); ++k) {
        const tEnemy& e = g.Enemies(k);
        f(e.intKind), f(e.sngHitPoints), f(e.blnAlive), f(e.sngX), f(e.sngY), f(e.intLook), f(e.intAnimFrame);
        f(e.sngLookTime), f(e.sngAnimTime), f(e.sngPhase), f(e.sngShotInterval), f(e.sngShotTime);
    }
    Add(f, game.cPlayerBullets);
    Add(f, game.cEnemyBullets);
    Add(f, game.cPowerUps);
    Add(f, g.SmallExplosions, g.lngSmallExplosionCount);
    Add(f, g.BigExplosions, g.lngBigExplosionCount);
    for (int32_t k = 1; k <= g.Stars.UBound(); ++k) f(g.Stars(k).sngX), f(g.Stars(k).sngY), f(g.Stars(k).sngSpeed);
    // The screens and the table.
    for (int32_t k = 1; k <= g.HighScores.UBound(); ++k) f(g.HighScores(k).Name), f(g.HighScores(k).Score);
    f(g.sngPauseStart), f(g.intMenuPage), f(g.intMenuItem), f(g.sngMenuKeyTime), f(g.sngDelayStep), f(g.sngGameDelay);
    f(g.sngPointerFrame), f(g.sngClickTime), f(g.sngNameKeyTime), f(g.sngCursorTime), f(g.intCursorBlink);
    f(g.strPlayerName), f(g.lngLastNameKey), f(g.sngGameOverTime);
    f(game.sound.lBufferCount);
    if (game.oInput) f(game.oInput->GetMouseX()), f(game.oInput->GetMouseY());
    return f.Value();
}

std::string HashText(uint64_t hash) {
    // Sixteen digits and the terminating null. Leading zeros are kept, so 255 becomes
    // 00000000000000ff and all texts have one length.
    char b[17];
    std::snprintf(b, sizeof b, "%016" PRIx64, hash);
    return b;
}

}  // namespace kelvo

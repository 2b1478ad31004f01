// Explosions: animated and drawn, each entry in its own time.
#include "base/Numeric.h"
#include "game/frmKelvo.h"

namespace kelvo {

namespace {

struct ExplosionSheet {
    const char* surface;
    int16_t lastFrame;
    int32_t size;
};

constexpr ExplosionSheet kSmall{"SExplosion", 8, 15};
constexpr ExplosionSheet kBig{"BExplosion", 19, 32};

}  // namespace

void frmKelvo::DrawExplosions() {
    auto animate = [this](List1<tExplosion>& list, int32_t count, const ExplosionSheet& sheet) {
        for (int32_t i = 1; i <= count; ++i) {
            tExplosion& e = list(i);
            // A finished entry (past its last frame) is kept but never
            // advanced or drawn again.
            const float sinceLast = Timer() - e.sngFrameTime;
            if (sinceLast > 0.05 && e.intFrame <= sheet.lastFrame) {
                e.intFrame = Int(e.intFrame) + 1;
                e.sngFrameTime = Timer();
            }
            if (e.intFrame <= sheet.lastFrame) {
                GeSprite& s = WorkSprite(sheet.surface, Lng(sheet.size) * (e.intFrame - 1), 0, sheet.size, sheet.size);
                s.lx = e.intX;
                s.ly = e.intY;
                oEngine->DrawSprite(s);
            }
        }
    };
    animate(g.SmallExplosions, g.lngSmallExplosionCount, kSmall);
    animate(g.BigExplosions, g.lngBigExplosionCount, kBig);
}

}  // namespace kelvo

// Bullets, explosions and the shield bubble.
#include <cstddef>
#include <cstring>
#include <vector>

#include "Art.h"
#include "ArtCommon.h"

namespace kelvo::assets {
namespace {

// Heat ramp of a fireball: 1 is white hot, 0 is cold smoke.
Color FireColor(double heat) {
    struct Stop {
        double t;
        std::uint32_t rgb;
    };
    static constexpr Stop kStops[] = {{0.00, 0x4E4A4C}, {0.12, 0x6A4C40}, {0.25, 0x8A2A14}, {0.40, 0xD24A12},
                                      {0.58, 0xF88A1C}, {0.75, 0xFFC840}, {0.88, 0xFFF0A0}, {1.00, 0xFFFFF4}};
    heat = Clamp(heat, 0.0, 1.0);
    for (std::size_t i = 1; i < sizeof(kStops) / sizeof(kStops[0]); ++i)
        if (heat <= kStops[i].t) {
            const double t = (heat - kStops[i - 1].t) / (kStops[i].t - kStops[i - 1].t);
            return Mix(Hex(kStops[i - 1].rgb), Hex(kStops[i].rgb), t);
        }
    return Hex(kStops[sizeof(kStops) / sizeof(kStops[0]) - 1].rgb);
}

struct Puff {
    double dx, dy;  // direction the puff drifts
    double speed;
    double size;
};

// One frame of the big explosion: a cluster of billowing puffs that expand, cool and thin.
void DrawFireball(Canvas& c, double t, std::uint32_t seed) {
    Rng rng(seed);
    std::vector<Puff> puffs;
    for (int i = 0; i < 9; ++i) {
        const double a = i * (kTwoPi / 9) + rng.Range(-0.3, 0.3);
        puffs.push_back({Cos(a), Sin(a), rng.Range(5.5, 10.0), rng.Range(0.6, 1.0)});
    }
    const double cx = 16.0, cy = 16.0;
    const double grow = 1.0 - (1.0 - t) * (1.0 - t);  // fast bloom, slow spread
    const double baseR = 4.0 + 10.0 * grow;
    const double heatScale = 1.15 - 1.25 * t;
    const double thin = Smooth(0.45, 1.0, t);  // smoke breaks up towards the end
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double density = -1.0;
            // Main body.
            {
                const double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) / baseR;
                density = std::max(density, 1.0 - d * d);
            }
            for (const Puff& p : puffs) {
                const double ox = cx + p.dx * p.speed * grow;
                const double oy = cy + p.dy * p.speed * grow - 3.0 * t * t;  // smoke rises
                const double r = baseR * 0.6 * p.size;
                const double d = std::sqrt((px - ox) * (px - ox) + (py - oy) * (py - oy)) / r;
                density = std::max(density, 1.0 - d * d);
            }
            const double n = Fbm(px * 0.28 + t * 2.0, py * 0.28 - t * 3.0, seed, 3);
            if (density <= 0.0) continue;
            density += (n - 0.5) * 0.9 * std::min(1.0, density * 3.0);
            density -= thin * 0.75;
            if (density <= 0.02) continue;
            // Hotter at the centre, cooling with time.
            const double centre = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) / (baseR + 6.0);
            const double heat = Clamp(density * 0.95 * heatScale + (1.0 - centre) * 0.35 * heatScale - 0.05, 0.0, 1.0);
            // Cooling smoke thins into scattered pixels, which reads as translucent.
            const double smoke = 1.0 - Smooth(0.12, 0.4, heat);
            const double alpha = Clamp(density * 4.0, 0.0, 1.0) * (1.0 - 0.45 * thin * smoke);
            const double holes = 0.6 * ValueNoise(px * 0.7, py * 0.7, seed + 7u) + 0.4 * Hash2(x, y, seed);
            if (alpha < 0.15 + 0.8 * holes * smoke) continue;
            c.Set(x, y, FireColor(heat));
        }
    // A thin shock ring races out ahead of the fireball in the first frames.
    if (t > 0.03 && t < 0.4) {
        const double ringR = 6.0 + 30.0 * t;
        const double fade = 1.0 - Smooth(0.15, 0.4, t);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (c.At(x, y).a > 0) continue;
                const double px = x + 0.5, py = y + 0.5;
                const double d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
                const double v = (1.0 - std::abs(d - ringR) / 0.9) * fade;
                if (v > 0.35 + 0.5 * ValueNoise(Atan2(py - cy, px - cx) * 3.0, t * 4.0, seed + 3u))
                    c.Set(x, y, FireColor(0.55 + 0.4 * v));
            }
    }
    // Embers thrown out late in the blast.
    if (t > 0.3) {
        Rng ember(seed ^ 0x5A5Au);
        for (int i = 0; i < 10; ++i) {
            const double a = ember.Range(0, kTwoPi);
            const double dist = ember.Range(6.0, 15.0) * (0.4 + t);
            const int ex = static_cast<int>(cx + Cos(a) * dist);
            const int ey = static_cast<int>(cy + Sin(a) * dist - 2.0 * t);
            if (ember.Uniform() < 1.1 - t) c.Set(ex, ey, FireColor(0.85 - 0.5 * t + ember.Range(0, 0.2)));
        }
    }
}

// One frame of the small spark: a star of rays that flashes, then a ring of sparks.
void DrawSpark(Canvas& c, int frame) {
    const double cx = 7.5, cy = 7.5;
    const double t = frame / 7.0;
    const double coreR = frame <= 3 ? 1.0 + frame * 0.9 : std::max(0.0, 3.7 - (frame - 3) * 1.1);
    const double ray = frame <= 4 ? 2.0 + frame * 1.4 : std::max(0.0, 7.6 - (frame - 4) * 1.7);
    const double heat = 1.0 - t * 0.75;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            double v = coreR > 0 ? Clamp(1.2 - d / coreR, 0.0, 1.0) : 0.0;
            // Four long rays and four short diagonal ones.
            const double ax = std::abs(dx), ay = std::abs(dy);
            if (ray > 0) {
                const double cross =
                    std::max(Clamp(1.0 - std::min(ax, ay) / 0.9, 0, 1) * Clamp(1.0 - d / ray, 0, 1),
                             Clamp(1.0 - std::abs(ax - ay) / 1.0, 0, 1) * Clamp(1.0 - d / (ray * 0.6), 0, 1));
                v = std::max(v, cross);
            }
            // Expanding ring of sparks in the later frames.
            if (frame >= 4) {
                const double ringR = 3.0 + (frame - 4) * 1.5;
                const double a = Atan2(dy, dx);
                const double sparkle = 0.5 + 0.5 * Cos(a * 6.0 + frame);
                v = std::max(v, Clamp(1.0 - std::abs(d - ringR) / 0.8, 0, 1) * sparkle * (1.25 - t));
            }
            if (v < 0.3) continue;
            c.Set(x, y, FireColor(Clamp(v * heat + 0.1, 0.3, 1.0)));
        }
}

// Paints a small picture drawn as rows of letters, its left edge at x0 and
// its top at 0: '.' stays clear, every other letter takes the colour
// colourOf(letter, row) gives it.
template <size_t Rows, typename ColourOf>
void PaintRows(Canvas& c, int x0, const char* const (&rows)[Rows], ColourOf colourOf) {
    const int width = static_cast<int>(std::strlen(rows[0]));
    for (int y = 0; y < static_cast<int>(Rows); ++y)
        for (int x = 0; x < width; ++x) {
            const char k = rows[y][x];
            if (k == '.') continue;
            c.Set(x0 + x, y, colourOf(k, y));
        }
}

// A 3 x 5 enemy bolt that stands out from the white dots of the starfield:
// the whole cell lit, a hot core of the kind's colour paled towards white, a
// body of that colour at full strength around it and a glow of it in the
// corners, so the bolt reads as a larger, coloured light than any star.
void EnemyBolt(Canvas& c, int x0, Color body) {
    static constexpr const char* kRows[] = {"gbg", "bcb", "bcb", "bcb", "gbg"};
    const Color core = Mix(body, {255, 255, 255}, 0.78);
    PaintRows(c, x0, kRows, [&](char k, int) { return k == 'g' ? Scale(body, 0.55) : k == 'c' ? core : body; });
}

}  // namespace

Canvas MakeBigExplosion() {
    Canvas sheet(608, 32);
    for (int f = 0; f < 19; ++f) {
        Canvas frame(32, 32);
        const double t = f / 18.0;
        if (f == 0) {
            // A point flash before the fireball.
            Glow(frame, 16, 16, 5.0, Hex(0xFFF8D0), 1.0, 0.35);
        } else {
            DrawFireball(frame, t, 1234u);
        }
        sheet.Put(frame, 32 * f, 0);
    }
    return sheet;
}

Canvas MakeSmallExplosion() {
    Canvas sheet(120, 15);
    for (int f = 0; f < 8; ++f) {
        Canvas frame(15, 15);
        DrawSpark(frame, f);
        sheet.Put(frame, 15 * f, 0);
    }
    return sheet;
}

Canvas MakeEnemyBullets() {
    Canvas sheet(18, 5);
    EnemyBolt(sheet, 0, Hex(0xFF3424));   // red
    EnemyBolt(sheet, 3, Hex(0xFFE018));   // yellow
    EnemyBolt(sheet, 6, Hex(0xF030FF));   // magenta
    EnemyBolt(sheet, 9, Hex(0xFF8018));   // orange
    EnemyBolt(sheet, 12, Hex(0x18D8FF));  // cyan
    EnemyBolt(sheet, 15, Hex(0x70A0FF));  // electric blue
    return sheet;
}

Canvas MakePlayerBullets() {
    Canvas sheet(45, 15);
    // Weapon 1: a 5 x 11 bolt, white-hot tip fading to yellow and orange.
    {
        static constexpr const char* kRows[] = {"..w..", ".wyw.", ".wyw.", "oywyo", "oywyo", ".ywy.",
                                                ".ywy.", ".oyo.", ".oyo.", "..o..", "..r.."};
        PaintRows(sheet, 0, kRows, [](char k, int) {
            return k == 'w' ? Hex(0xFFFFF0) : k == 'y' ? Hex(0xFFE860) : k == 'o' ? Hex(0xF0A020) : Hex(0xB05818);
        });
    }
    // Weapon 2: a round 5 x 5 pellet.
    {
        static constexpr const char* kRows[] = {".ggg.", "gwcgg", "gccgd", "ggggd", ".ddd."};
        PaintRows(sheet, 15, kRows, [](char k, int) {
            return k == 'w' ? Hex(0xF0FFFF) : k == 'c' ? Hex(0x90FFE8) : k == 'g' ? Hex(0x30E0A0) : Hex(0x1C9070);
        });
    }
    // Weapon 3: a 3 x 15 beam segment, white core in a pink sheath.
    for (int y = 0; y < 15; ++y) {
        const double pulse = 0.5 + 0.5 * Cos(y * kTwoPi / 5.0);
        sheet.Set(30, y, Mix(Hex(0xC01850), Hex(0xFF3C80), pulse));
        sheet.Set(31, y, Mix(Hex(0xFFC8E0), Hex(0xFFFFFF), pulse));
        sheet.Set(32, y, Mix(Hex(0xC01850), Hex(0xFF3C80), pulse));
    }
    return sheet;
}

Canvas MakeShield() {
    Canvas c(75, 75);
    const double cx = 37.5, cy = 37.5;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 75; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double a = Atan2(dy, dx);
            // Light from the upper left brightens that side of the bubble.
            const double lit = 0.5 + 0.5 * Cos(a - (-2.356));
            double alpha = 0.0;
            Color col = Mix(Hex(0x2060C8), Hex(0x80E8FF), lit);
            // Rim: solid where the light falls, thinner on the far side.
            const double rimWidth = 1.0 + 1.3 * lit;
            if (d <= 36.6 && d >= 36.6 - rimWidth) alpha = 1.0;
            // Inner haze, fading towards the middle, thinned out by the dither.
            else if (d < 36.6 && d > 29.0)
                alpha = Smooth(29.0, 36.0, d) * (0.25 + 0.35 * lit);
            // Glints.
            const double g1 = std::abs(a - (-2.3)) < 0.35 && d > 31.5 && d < 33.3;
            const double g2 = std::abs(a - (-2.0)) < 0.08 && d > 28.5 && d < 31.0;
            const double g3 = std::abs(a - 0.8) < 0.2 && d > 32.5 && d < 34.0;
            if (g1 || g2 || g3) {
                alpha = 1.0;
                col = Mix(col, {255, 255, 255}, 0.75);
            }
            if (alpha > 0) c.At(x, y) = {col.r, col.g, col.b, alpha};
        }
    c.DitherAlpha();
    return c;
}

}  // namespace kelvo::assets

// The player's ship in its three weapon fits. The ship is symmetric about x = 24 so the
// gun barrels sit where the game spawns bullets: columns 12..16 and 31..35 for the twin
// guns, the middle columns for the spread emitter and the laser.
#include <vector>

#include "Art.h"
#include "ArtCommon.h"

namespace kelvo::assets {
namespace {

enum class Fit { Normal, Spread, Laser };

constexpr double kAxis = 24.0;
const Color kOutline = Hex(0x0A0C1E);

void DrawShip(Canvas& ship, Fit fit) {
    // The laser fit is three pixels taller: its cannon reaches above the normal nose.
    const double dy = fit == Fit::Laser ? 3.0 : 0.0;
    const Color accent = fit == Fit::Normal ? Hex(0xD23C32) : fit == Fit::Spread ? Hex(0x2EC060) : Hex(0xC02C9C);
    const Color hull = Hex(0xC8D0E2);
    const Color wingBase = Hex(0x4A5A86);

    // Swept wings.
    const std::vector<Vec2> wing = {{21, 9 + dy}, {4, 19 + dy},  {1, 22 + dy},  {1, 26 + dy},
                                    {6, 26 + dy}, {13, 24 + dy}, {19, 27 + dy}, {kAxis, 27 + dy}};
    Part(
        ship, MirroredPolygon(wing, kAxis),
        [&](double x, double y) {
            const double span = std::abs(x - kAxis) / 23.0;
            Color c = Mix(Scale(wingBase, 1.25), Scale(wingBase, 0.8), Clamp((y - 10 - dy) / 17.0, 0, 1));
            // Accent band near the tips, and a panel seam parallel to the leading edge.
            if (span > 0.72 && span < 0.86) c = Mix(c, accent, 0.85);
            const double seam = (y - dy) - 13.5 - (std::abs(x - kAxis) - 3) * (10.0 / 17.0);
            if (std::abs(seam) < 0.5 && span < 0.7) c = Scale(c, 0.7);
            return c;
        },
        0.45, 0.5);

    // Wing-root engine nacelles.
    for (double side : {-1.0, 1.0}) {
        const double cx = kAxis + side * 6.0;
        Part(ship, Capsule({cx, 14 + dy}, {cx, 24.5 + dy}, 2.6), CylinderShader(Hex(0x6E7486), cx, 2.6), 0.3, 0.3);
        // Nozzle ring.
        ship.Fill(Rect(cx - 2.2, 25 + dy, cx + 2.2, 26.6 + dy), CylinderShader(Hex(0x3A3E4C), cx, 2.2));
    }

    if (fit != Fit::Laser) {
        // Twin gun pods, the muzzles at the very top edge.
        for (double side : {-1.0, 1.0}) {
            const double cx = kAxis + side * 9.5;
            Part(
                ship, Capsule({cx, 2.2}, {cx, 20}, 1.75),
                [&](double x, double y) {
                    const Color metal = y < 4.2 ? Hex(0x5A5E6E) : Hex(0xA8AEC0);
                    Color c = Shade(metal, CylinderLight((x - cx) / 1.75), 0.5 * CylinderGloss((x - cx) / 1.75));
                    return c;
                },
                0.3, 0.3);
            // Housing where the barrel meets the wing.
            Part(ship, RoundRect(cx - 2.4, 12.5, cx + 2.4, 21, 1.2), CylinderShader(Hex(0x7A8096), cx, 2.4), 0.3, 0.4);
            ship.Fill(Rect(cx - 2.4, 14, cx + 2.4, 15), accent);
        }
    } else {
        // Heavy laser: shorter side guns and a long cannon on the nose.
        for (double side : {-1.0, 1.0}) {
            const double cx = kAxis + side * 9.5;
            Part(ship, Capsule({cx, 12 + dy}, {cx, 20 + dy}, 1.75), CylinderShader(Hex(0x9096AA), cx, 1.75), 0.3, 0.3);
        }
    }

    if (fit == Fit::Spread) {
        // Extra wing guns angled outwards near the tips.
        for (double side : {-1.0, 1.0}) {
            const Vec2 root{kAxis + side * 18.5, 22};
            const Vec2 tip{kAxis + side * 21.5, 12.5};
            Part(
                ship, Capsule(root, tip, 1.5),
                [&](double, double y) {
                    const double t = Clamp((y - tip.y) / (root.y - tip.y), 0, 1);
                    return Mix(Hex(0x3C4256), Mix(Hex(0x8CE8A0), Hex(0x6C7890), 0.6), Clamp(t * 2.5, 0, 1));
                },
                0.4, 0.3);
        }
    }

    // Fuselage.
    const double noseY = fit == Fit::Laser ? 4.0 + dy : 0.8;
    Part(
        ship,
        Union(Ellipse(kAxis, 16 + dy, 4.4, 13.2),
              Polygon({{kAxis, noseY}, {kAxis + 2.6, 6 + dy}, {kAxis - 2.6, 6 + dy}})),
        [&](double x, double y) {
            const double u = (x - kAxis) / 4.4;
            Color c = Shade(hull, CylinderLight(u, 0.45), 0.6 * CylinderGloss(u));
            const double ly = y - dy;
            if (ly > 20.5 && ly < 22.5) c = Mix(c, accent, 0.75);
            if (ly > 25) c = Scale(c, 0.8);
            return c;
        },
        0.35, 0.4);

    if (fit == Fit::Laser) {
        // Cannon barrel with glowing coils, from the top edge down into the nose.
        Part(ship, Rect(kAxis - 1.5, 0, kAxis + 1.5, 12), CylinderShader(Hex(0x8A8FA6), kAxis, 1.5, 0.7), 0.2, 0.3);
        Part(ship, RoundRect(kAxis - 2.6, 3, kAxis + 2.6, 11, 1.2), CylinderShader(Hex(0x585C70), kAxis, 2.6), 0.3,
             0.3);
        for (int i = 0; i < 3; ++i) {
            const double y = 4.5 + i * 2.2;
            ship.Fill(Rect(kAxis - 2.6, y, kAxis + 2.6, y + 0.9), [&](double x, double) {
                const double u = (x - kAxis) / 2.6;
                return Mix(Hex(0xFF4AC8), Hex(0xFFE0F6), 0.6 * CylinderGloss(u, 0.4));
            });
        }
        ship.Fill(Rect(kAxis - 1.0, 0, kAxis + 1.0, 1.4), Hex(0xFF9CE6));
    }

    // Canopy.
    const double canopyY = 11 + dy;
    Part(
        ship, Ellipse(kAxis, canopyY, 2.1, 4.0),
        [&](double x, double y) {
            const double v = Clamp((y - canopyY + 4) / 8.0, 0, 1);
            Color c = Mix(Hex(0x5CC8FF), Hex(0x1A2A70), v);
            const double hx = x - (kAxis - 0.7);
            const double hy = y - (canopyY - 2.0);
            if (hx * hx + hy * hy * 0.6 < 0.9) c = Mix(c, {255, 255, 255}, 0.85);
            return c;
        },
        0.2, 0.2);

    if (fit == Fit::Spread) {
        // Emitter lens on the nose for the centre pellet.
        ship.Fill(Circle(kAxis, 3.2, 1.4), SphereShader(Hex(0x50F0B0), kAxis, 3.2, 1.4, 0.9, 0.6));
    }

    ship.Outline(kOutline, 0.25);

    // Exhaust flames go on top of the outline: they are light, not hull.
    const Color flameHot = fit == Fit::Laser ? Hex(0xFFD0F4) : fit == Fit::Spread ? Hex(0xD8FFE8) : Hex(0xFFF2B0);
    const Color flame = fit == Fit::Laser ? Hex(0xE040C0) : fit == Fit::Spread ? Hex(0x30D0A0) : Hex(0xFF8A20);
    const double bottom = ship.Height();
    for (double side : {-1.0, 1.0}) {
        const double cx = kAxis + side * 6.0;
        const double top = bottom - 4.2;
        ship.Fill(Union(Ellipse(cx, top, 2.1, 1.2), Polygon({{cx - 2.1, top}, {cx + 2.1, top}, {cx, bottom + 0.4}})),
                  [&](double x, double y) {
                      const double t = Clamp((y - top) / 4.0, 0, 1);
                      const double core = Clamp(1.0 - std::abs(x - cx) / 1.4, 0, 1) * (1 - t);
                      return Mix(Mix(flame, Scale(flame, 0.7), t), flameHot, core);
                  });
    }
}

}  // namespace

Canvas MakeShipSheet() {
    Canvas sheet(300, 50);
    const Fit fits[] = {Fit::Normal, Fit::Spread, Fit::Laser};
    for (int i = 0; i < 3; ++i) {
        Canvas ship(48, fits[i] == Fit::Laser ? 33 : 30);
        DrawShip(ship, fits[i]);
        sheet.Put(ship, 60 * i, 0);
    }
    return sheet;
}

}  // namespace kelvo::assets

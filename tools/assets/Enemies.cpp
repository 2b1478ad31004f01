// Enemy sprites. They fly down the screen towards the player, so faces point down.
// Each kind has four looks shown one after another in a loop (the eyes glance left,
// ahead, right, ahead, with a slight colour pulse) and two frames of a motion cycle.
#include <vector>

#include "Art.h"
#include "ArtCommon.h"

namespace kelvo::assets {
namespace {

const Color kInk = Hex(0x120A1C);

// Where the eyes point in each look, -1 (left) .. 1 (right); the sequence loops smoothly.
double Glance(int look) {
    static constexpr double kGlance[] = {-1.0, 0.0, 1.0, 0.0};
    return kGlance[look];
}
// Colour pulse per look: brighter on the middle looks of the cycle.
double Pulse(int look) {
    static constexpr double kPulse[] = {0.0, 0.5, 1.0, 0.5};
    return kPulse[look];
}

void Eye(Canvas& c, double cx, double cy, double r, Color iris, double glance, double down = 0.35) {
    c.Fill(Circle(cx, cy, r), SphereShader(Hex(0xF2EEE6), cx, cy, r, 0.2, 0.55));
    const double ix = cx + glance * r * 0.38;
    const double iy = cy + down * r;
    c.Fill(Intersect(Circle(ix, iy, r * 0.62), Circle(cx, cy, r)), SphereShader(iris, ix, iy, r * 0.62, 0.0, 0.6));
    c.Fill(Intersect(Circle(ix, iy + r * 0.05, r * 0.3), Circle(cx, cy, r)), Hex(0x10081A));
    c.Fill(Circle(cx - r * 0.35, cy - r * 0.4, r * 0.22), Hex(0xFFFFFF));
}

// Kind 1: an armoured wasp with flapping wings.
void DrawWasp(Canvas& c, int look, int frame) {
    const double cx = 15.0;
    const Color amber = Mix(Hex(0xE8B030), Hex(0xFFD850), Pulse(look) * 0.5);
    const Color stripe = Hex(0x4A2810);
    // Wings first, translucent blue membrane with a darker vein.
    const bool up = frame == 0;
    for (double side : {-1.0, 1.0}) {
        const Vec2 root{cx + side * 3.0, 12.5};
        const Vec2 tip = up ? Vec2{cx + side * 13.5, 4.5} : Vec2{cx + side * 11.5, 14.5};
        const Vec2 back = up ? Vec2{cx + side * 10.5, 12.0} : Vec2{cx + side * 9.0, 19.5};
        std::vector<Vec2> pts = {root, {Lerp(root.x, tip.x, 0.5), up ? 3.5 : 9.5},
                                 tip,  {Lerp(tip.x, back.x, 0.5) + side * 0.8, Lerp(tip.y, back.y, 0.5) + 1.5},
                                 back, {cx + side * 3.0, 16}};
        Part(
            c, Polygon(pts),
            [&](double x, double y) {
                const double t = Clamp(std::abs(x - cx) / 13.0, 0, 1);
                Color m = Mix(Hex(0xB8E4FF), Hex(0x6FA8D8), t);
                const double vein = (y - root.y) - (tip.y - root.y) * (x - root.x) / (tip.x - root.x) - 1.2;
                if (std::abs(vein) < 0.45) m = Hex(0x3E6C9C);
                return m;
            },
            0.5, 0.3);
    }
    // Abdomen (top), thorax, head (bottom).
    Part(c, Ellipse(cx, 8.0, 4.2, 6.5), [&](double x, double y) {
        const double u = (x - cx) / 4.2;
        const bool dark = static_cast<int>(std::floor((y - 1.0) / 2.6)) % 2 == 1;
        return Shade(dark ? stripe : amber, CylinderLight(u), 0.45 * CylinderGloss(u));
    });
    // Stinger.
    c.Fill(Polygon({{cx - 1.2, 2.5}, {cx + 1.2, 2.5}, {cx, 0.6}}), Hex(0x2A1A10));
    Part(c, Ellipse(cx, 15.5, 3.6, 3.2), SphereShader(Mix(amber, stripe, 0.55), cx, 15.5, 3.6, 0.4));
    // Legs tucked under the thorax, alternating with the wing beat.
    for (double side : {-1.0, 1.0}) {
        const double swing = up ? 1.0 : -1.0;
        c.Fill(Capsule({cx + side * 3.0, 16.0}, {cx + side * 6.5, 17.5 + swing}, 0.55), stripe);
        c.Fill(Capsule({cx + side * 2.5, 17.5}, {cx + side * 5.5, 21.0 - swing}, 0.55), stripe);
    }
    Part(c, Ellipse(cx, 21.5, 4.6, 3.8), SphereShader(amber, cx, 21.0, 4.6, 0.5));
    // Mandibles.
    const double open = up ? 1.0 : 0.2;
    for (double side : {-1.0, 1.0})
        c.Fill(Capsule({cx + side * 1.6, 24.2}, {cx + side * (0.6 + open), 27.3}, 0.75), Hex(0x5A3010));
    for (double side : {-1.0, 1.0}) Eye(c, cx + side * 2.3, 21.3, 1.9, Hex(0xD02020), Glance(look), 0.3);
    c.Outline(kInk, 0.25);
}

// Kind 2: a jellyfish with a glowing bell and waving tentacles.
void DrawJelly(Canvas& c, int look, int frame) {
    const double cx = 15.0;
    const Color bell = Mix(Hex(0xC050D8), Hex(0xF070C8), Pulse(look) * 0.6);
    const double squash = frame == 0 ? 0.0 : 1.0;
    const double rx = 11.5 - squash * 1.5;
    const double ry = 8.0 + squash * 1.0;
    const double top = 2.0;
    // Tentacles hang towards the player and wave in alternate phases.
    for (int i = 0; i < 5; ++i) {
        const double baseX = cx + (i - 2) * 4.0 * (rx / 11.5);
        const double phase = (frame == 0 ? 0.0 : kPi) + i * 1.3;
        Vec2 prev{baseX, top + ry + 2.0};
        for (int s = 1; s <= 5; ++s) {
            const Vec2 next{baseX + 1.6 * Sin(phase + s * 0.9) * s / 5.0 + (i - 2) * 0.4 * s / 5.0,
                            top + ry + 2.0 + s * 3.2};
            const double w = 1.2 - s * 0.14;
            c.Fill(Capsule(prev, next, w), Mix(Hex(0xFF9CE8), Hex(0x8C3CB0), s / 5.0));
            prev = next;
        }
    }
    // Inner frills under the bell.
    c.Fill(Ellipse(cx, top + ry + 1.5, rx * 0.8, 2.2), Hex(0xFFB8F0));
    Part(
        c, Intersect(Ellipse(cx, top + ry, rx, ry), Rect(0, 0, 30, top + ry + 2.2)),
        [&](double x, double y) {
            Color base = SphereShader(bell, cx, top + ry * 0.9, rx, 0.55, 0.45)(x, y);
            // Glowing spots on the bell.
            const Vec2 spots[] = {
                {cx - 5.0, top + ry * 0.55}, {cx, top + ry * 0.55 - 2.5}, {cx + 5.0, top + ry * 0.55}};
            for (const Vec2& spot : spots) {
                const double d = (x - spot.x) * (x - spot.x) + (y - spot.y) * (y - spot.y);
                if (d < 1.6) base = Mix(base, Hex(0xFFF0A0), 0.85);
            }
            return base;
        },
        0.3, 0.3);
    // A rim of scallops along the bell's edge.
    for (int i = -3; i <= 3; ++i)
        c.Fill(Circle(cx + i * rx / 3.4, top + ry + 1.6, 1.5), Mix(bell, Hex(0x501870), 0.45));
    for (double side : {-1.0, 1.0}) Eye(c, cx + side * 3.6, top + ry + 0.2, 1.8, Hex(0x30C060), Glance(look), 0.3);
    c.Outline(kInk, 0.3);
}

// Kind 3: a mechanical sentry built around one big eye, lights chasing round its rim.
void DrawSentry(Canvas& c, int look, int frame) {
    const double cx = 15.0;
    const double cy = 14.0;
    // Spikes.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4 + kPi / 8;
        const Vec2 tip{cx + Cos(a) * 14.0, cy + Sin(a) * 14.0};
        const Vec2 l{cx + Cos(a - 0.22) * 10.0, cy + Sin(a - 0.22) * 10.0};
        const Vec2 r{cx + Cos(a + 0.22) * 10.0, cy + Sin(a + 0.22) * 10.0};
        Part(c, Polygon({l, tip, r}), Solid(Hex(0x6A7C88)), 0.5, 0.4);
    }
    Part(c, Circle(cx, cy, 11.0), SphereShader(Hex(0x5C8C98), cx, cy, 11.0, 0.5, 0.4), 0.3, 0.4);
    c.Fill(Ring(cx, cy, 8.0, 9.2), Hex(0x24343C));
    // Rim lights alternate between the two frames.
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        const bool lit = (i % 2) == frame;
        const double lx = cx + Cos(a) * 8.6;
        const double ly = cy + Sin(a) * 8.6;
        c.Fill(Circle(lx, ly, 1.0), lit ? Hex(0xFFE070) : Hex(0x6A4A20));
    }
    // Eyeball in its socket.
    const double r = 6.8;
    Eye(c, cx, cy, r, Mix(Hex(0xE02828), Hex(0xFF7030), Pulse(look)), Glance(look), 0.25);
    // Eyelid shading at the top of the socket.
    c.Fill(Intersect(Circle(cx, cy, r), Minus(Rect(0, 0, 30, cy), Ellipse(cx, cy + 0.5, r, r * (0.62 + 0.12 * frame)))),
           Hex(0x3E5C66));
    c.Outline(kInk, 0.25);
}

// Kind 4: a crab-like walker that snaps its claws.
void DrawCrab(Canvas& c, int look, int frame) {
    const double cx = 15.0;
    const Color shell = Mix(Hex(0xD85A28), Hex(0xF08238), Pulse(look) * 0.6);
    const Color dark = Hex(0x7A2410);
    const double step = frame == 0 ? 1.0 : -1.0;
    // Three legs a side, splayed backwards, stepping alternately.
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            const double y = 6.5 + i * 3.0;
            const double lift = ((i % 2) == 0 ? step : -step) * 1.1;
            const Vec2 hip{cx + side * 7.0, y + 1.0};
            const Vec2 knee{cx + side * 11.8, y - 1.5 + lift};
            const Vec2 foot{cx + side * 14.0, y + 2.0 - i * 0.5 + lift};
            c.Fill(Union(Capsule(hip, knee, 0.95), Capsule(knee, foot, 0.7)), Mix(shell, dark, 0.4));
        }
    // Arms and big pincers held out in front (down the screen).
    const double open = frame == 0 ? 1.0 : 0.15;
    for (double side : {-1.0, 1.0}) {
        const Vec2 shoulder{cx + side * 6.0, 14.0};
        const Vec2 elbow{cx + side * 10.0, 17.0};
        const Vec2 wrist{cx + side * 9.2, 20.5};
        c.Fill(Union(Capsule(shoulder, elbow, 1.4), Capsule(elbow, wrist, 1.4)), Mix(shell, dark, 0.25));
        const double pcx = cx + side * 8.8;
        const Shape claw =
            Minus(Ellipse(pcx, 24.2, 3.5, 4.4),
                  Polygon({{pcx, 22.6}, {pcx - 0.4 - 2.3 * open, 29.5}, {pcx + 0.4 + 2.3 * open, 29.5}}));
        Part(c, claw, SphereShader(Mix(shell, Hex(0xFF9A50), 0.3), pcx, 23.0, 3.8, 0.6), 0.45, 0.45);
    }
    // Carapace with ridges and a darker front lip.
    Part(
        c, Ellipse(cx, 10.5, 9.0, 7.0),
        [&](double x, double y) {
            Color base = SphereShader(shell, cx - 1.0, 9.0, 9.5, 0.5, 0.42)(x, y);
            const double d = std::abs(x - cx);
            if ((std::abs(y - 6.5 - d * d * 0.03) < 0.45 || std::abs(y - 10.0 - d * d * 0.03) < 0.45) && d < 6.5)
                base = Scale(base, 0.72);
            if (y > 15.0) base = Mix(base, dark, 0.4);
            return base;
        },
        0.35, 0.4);
    // Eyes on stalks poking over the front of the shell.
    for (double side : {-1.0, 1.0}) {
        c.Fill(Capsule({cx + side * 2.0, 14.5}, {cx + side * 3.0, 18.0}, 0.8), dark);
        Eye(c, cx + side * 3.0, 18.3, 2.0, Hex(0x1A1A1A), Glance(look), 0.3);
    }
    c.Outline(kInk, 0.25);
}

// Kind 5: a manta ray gliding with rippling wings.
void DrawManta(Canvas& c, int look, int frame) {
    const double cx = 15.0;
    const Color skin = Mix(Hex(0x2878C8), Hex(0x30A8D8), Pulse(look) * 0.6);
    const double flap = frame == 0 ? 0.0 : 1.0;
    // Tail whipping behind (up the screen).
    c.Fill(Capsule({cx, 14.0}, {cx + (frame == 0 ? 1.5 : -1.5), 1.5}, 0.7), Hex(0x1A4878));
    const double tipX = 14.2 - flap * 2.5;
    const double tipY = 9.5 + flap * 5.0;
    std::vector<Vec2> wing = {{cx, 7.0},
                              {cx + 4.0, 8.0},
                              {cx + tipX * 0.7, tipY - 1.0},
                              {cx + tipX, tipY},
                              {cx + tipX * 0.75, tipY + 3.5},
                              {cx + 6.0, 19.5},
                              {cx + 3.5, 22.0},
                              {cx, 22.5}};
    Part(
        c, MirroredPolygon(wing, cx),
        [&](double x, double y) {
            const double span = std::abs(x - cx) / 14.0;
            Color base = Mix(Scale(skin, 1.15), Scale(skin, 0.55), Clamp(span * 0.8 + (y - 8.0) / 30.0, 0, 1));
            // Ridge along the spine and glowing dots along the wings.
            if (std::abs(x - cx) < 1.2) base = Mix(base, Hex(0x9CE0FF), 0.35);
            for (double s : {-1.0, 1.0})
                for (int i = 0; i < 3; ++i) {
                    const double dx = x - (cx + s * (4.5 + i * 2.8));
                    const double dy = y - (12.0 + i * 1.2 + flap * i * 1.0);
                    if (dx * dx + dy * dy < 0.8) base = Hex(0xB0FFF0);
                }
            return base;
        },
        0.45, 0.4);
    // Cephalic horns at the front (bottom).
    for (double side : {-1.0, 1.0})
        c.Fill(Capsule({cx + side * 3.0, 21.0}, {cx + side * (2.0 + flap * 0.6), 26.5}, 1.1),
               Mix(skin, Hex(0x0C2440), 0.4));
    for (double side : {-1.0, 1.0}) Eye(c, cx + side * 3.6, 19.0, 1.6, Hex(0xF0C020), Glance(look), 0.3);
    c.Outline(kInk, 0.25);
}

// Kind 6: a big armoured hive-mother with a pulsing core and three eyes.
void DrawBoss(Canvas& c, int look, int frame) {
    const double cx = 21.0;
    const Color plate = Mix(Hex(0x6A3C9C), Hex(0x8A48B8), Pulse(look) * 0.5);
    const Color horn = Hex(0xD8C8A0);
    // Horns sweeping up and out.
    for (double side : {-1.0, 1.0})
        Part(
            c,
            Polygon(
                {{cx + side * 8.0, 9.0}, {cx + side * 19.0, 1.5}, {cx + side * 14.5, 10.0}, {cx + side * 11.0, 14.0}}),
            [&](double, double y) { return Mix(horn, Hex(0x7A6A50), Clamp((y - 1.0) / 13.0, 0, 1)); }, 0.5, 0.4);
    // Side pods.
    for (double side : {-1.0, 1.0})
        Part(c, Ellipse(cx + side * 14.0, 21.0, 5.5, 8.0),
             SphereShader(Mix(plate, Hex(0x30204A), 0.3), cx + side * 14.0, 20.0, 6.0, 0.4), 0.3, 0.4);
    // Mandibles at the front, opening and closing.
    const double open = frame == 0 ? 1.0 : 0.0;
    for (double side : {-1.0, 1.0}) {
        const std::vector<Vec2> jaw = {{cx + side * 3.5, 30.0},
                                       {cx + side * 9.0, 31.0},
                                       {cx + side * (4.5 + open * 3.5), 40.5},
                                       {cx + side * (1.5 + open * 2.5), 37.5}};
        Part(
            c, Polygon(jaw), [&](double, double y) { return Mix(horn, Hex(0x6A5A40), Clamp((y - 30.0) / 10.0, 0, 1)); },
            0.5, 0.4);
    }
    // Main carapace.
    Part(
        c, Ellipse(cx, 20.0, 12.5, 14.0),
        [&](double x, double y) {
            Color base = SphereShader(plate, cx, 17.0, 13.0, 0.4, 0.38)(x, y);
            // Segment seams.
            const double d = std::abs(x - cx);
            if (std::abs(y - 12.0 - d * d * 0.02) < 0.45 || std::abs(y - 28.0 + d * d * 0.02) < 0.45)
                base = Scale(base, 0.62);
            return base;
        },
        0.35, 0.4);
    // Core: brighter and larger on the second frame.
    const double coreR = 4.2 + frame * 0.8;
    c.Fill(Circle(cx, 20.0, coreR + 1.2), Hex(0x1C2A16));
    c.Fill(Circle(cx, 20.0, coreR), [&](double x, double y) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - 20.0) * (y - 20.0)) / coreR;
        return Mix(frame == 0 ? Hex(0xE0FFB0) : Hex(0xFFFFE0), Hex(0x40C828), Clamp(d * d, 0, 1));
    });
    // Three eyes over the core.
    Eye(c, cx - 6.5, 12.0, 3.0, Hex(0x50E040), Glance(look), 0.3);
    Eye(c, cx + 6.5, 12.0, 3.0, Hex(0x50E040), Glance(look), 0.3);
    Eye(c, cx, 7.6, 2.6, Hex(0xE0E040), Glance(look), 0.3);
    c.Outline(kInk, 0.25);
}

using Painter = void (*)(Canvas&, int, int);

}  // namespace

Canvas MakeEnemySheet() {
    Canvas sheet(300, 288);
    const Painter small[] = {DrawWasp, DrawJelly, DrawSentry, DrawCrab, DrawManta};
    // Look L of kind k sits at these offsets inside the kind's 60 x 120 block.
    const int lookX[] = {0, 0, 30, 30};
    const int lookY[] = {0, 60, 0, 60};
    for (int k = 0; k < 5; ++k)
        for (int look = 0; look < 4; ++look)
            for (int frame = 0; frame < 2; ++frame) {
                Canvas cell(30, 30);
                small[k](cell, look, frame);
                sheet.Put(cell, 60 * k + lookX[look], lookY[look] + 30 * frame);
            }
    const int bossX[] = {42, 42, 0, 0};
    const int bossY[] = {120, 204, 120, 204};
    for (int look = 0; look < 4; ++look)
        for (int frame = 0; frame < 2; ++frame) {
            Canvas cell(42, 42);
            DrawBoss(cell, look, frame);
            sheet.Put(cell, bossX[look], bossY[look] + 42 * frame);
        }
    return sheet;
}

}  // namespace kelvo::assets

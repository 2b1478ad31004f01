// Mouse pointer, status bar frame and bars, power-up icons and menu buttons.
#include <string>
#include <vector>

#include "Art.h"
#include "ArtCommon.h"
#include "PixelFont.h"

namespace kelvo::assets {
namespace {

// The pointer's arrow; its outline closes on the hot spot (4, 4).
const std::vector<Vec2> kArrow = {{5.0, 5.0},   {5.0, 27.0},  {10.0, 22.4}, {14.2, 31.5},
                                  {18.0, 29.8}, {13.9, 21.0}, {20.6, 21.0}};

void DrawStar(Canvas& c, double cx, double cy, double radius, double angle, Color color) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 8; ++i) {
        const double a = angle + i * kPi / 4;
        const double r = (i % 2 == 0) ? radius : radius * 0.32;
        pts.push_back({cx + Cos(a) * r, cy + Sin(a) * r});
    }
    c.Fill(Polygon(pts), [&](double x, double y) {
        const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
        return Mix(Hex(0xFFFFF0), color, Clamp(d * 1.4, 0, 1));
    });
}

void DrawPointer(Canvas& c, int frame, bool pressed) {
    const double phase = frame / 8.0;
    // A band of light runs from the tip down to the tail once per cycle.
    const Shape arrow = Polygon(kArrow);
    Canvas body(c.Width(), c.Height());
    body.Fill(arrow, [&](double x, double y) {
        const double along = ((x - 5.0) * 0.35 + (y - 5.0)) / 28.0;  // 0 at the tip, ~1 at the tail
        double band = along - phase;
        band -= std::floor(band);
        const double glow = std::max(Smooth(0.82, 1.0, band), 1.0 - Smooth(0.0, 0.2, band));
        Color base = Mix(Hex(0x78E8FF), Hex(0x2A58D0), Clamp(along, 0, 1));
        if (pressed) base = Mix(base, Hex(0xFFE890), 0.6);
        return Mix(base, Hex(0xF4FFFF), 0.8 * glow);
    });
    body.Bevel(0.55, 0.45);
    body.Outline(Hex(0x080C28), 0.2, true);
    // Close the outline's corner so the very tip pixel is the hot spot (4, 4).
    body.Set(4, 4, Hex(0x141C3A));
    c.Draw(body, 0, 0);
    // A little star below the arrow turns a quarter turn over the cycle and twinkles.
    const double twinkle = 0.5 + 0.5 * Cos(phase * kTwoPi);
    Canvas star(c.Width(), c.Height());
    DrawStar(star, 19.5, 38.5, 4.2 + 1.8 * twinkle, phase * kPi / 2, pressed ? Hex(0xFFB040) : Hex(0xFFD040));
    star.Outline(Hex(0x281408), 0.2);
    c.Draw(star, 0, 0);
}

// Recessed slot: dark interior, shadow on the upper left edge and a light lip lower right.
void Slot(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        c.Set(x, y0 - 1, Hex(0x141A2A));
        c.Set(x, y1 + 1, Hex(0x8C9AB8));
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
        c.Set(x0 - 1, y, Hex(0x141A2A));
        c.Set(x1 + 1, y, Hex(0x8C9AB8));
    }
    c.Set(x1 + 1, y0 - 1, Hex(0x4A566E));
    c.Set(x0 - 1, y1 + 1, Hex(0x4A566E));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Inner shadow along the top and left, faint scanlines below.
            Color col = (y % 2 == 0) ? Hex(0x0E1220) : Hex(0x121828);
            if (y == y0 || x == x0) col = Hex(0x0A0C16);
            c.Set(x, y, col);
        }
}

void Rivet(Canvas& c, double cx, double cy) {
    Canvas r(c.Width(), c.Height());
    r.Fill(Circle(cx, cy, 1.6), SphereShader(Hex(0x9AA6C0), cx, cy, 1.6, 0.9, 0.5));
    c.Draw(r, 0, 0);
}

void DrawButton(Canvas& c, const std::string& label, int scale, bool highlighted) {
    const double w = c.Width();
    const double h = c.Height();
    const Color top = highlighted ? Hex(0x3C78D8) : Hex(0x2C3C64);
    const Color bottom = highlighted ? Hex(0x1A3A8A) : Hex(0x141C34);
    const Color rim = highlighted ? Hex(0xFFD860) : Hex(0x6A80B0);
    // Outer rim, then the face inset by two pixels.
    c.Fill(RoundRect(1, 1, w - 1, h - 1, 9),
           [&](double, double y) { return Mix(Scale(rim, 1.15), Scale(rim, 0.55), y / h); });
    c.Fill(RoundRect(3, 3, w - 3, h - 3, 7), [&](double x, double y) {
        const double t = (y - 3) / (h - 6);
        Color col = Mix(top, bottom, t);
        // Glassy sheen across the upper half.
        if (y < h * 0.45) col = Mix(col, {255, 255, 255}, 0.12 * (1 - y / (h * 0.45)));
        // Soft glow behind the label on the highlighted face.
        if (highlighted) {
            const double dx = (x - w / 2) / (w * 0.45);
            const double dy = (y - h / 2) / (h * 0.5);
            col = Mix(col, Hex(0x80C0FF), 0.35 * Clamp(1 - dx * dx - dy * dy, 0, 1));
        }
        return col;
    });
    c.Fill(RoundRect(4, 4, w - 4, 5.2, 2), highlighted ? Hex(0xA8D0FF) : Hex(0x56688E), 0.8);
    c.Outline(Hex(0x040818), 0.2);

    // Label with outline and a drop shadow.
    const int textW = LargeTextWidth(label, scale);
    const int textH = 7 * scale;
    const int tx = (c.Width() - textW) / 2;
    const int ty = (c.Height() - textH) / 2;
    Canvas text(c.Width(), c.Height());
    const Color ink = highlighted ? Hex(0xFFF4B0) : Hex(0xD8E4FF);
    const Color inkLow = highlighted ? Hex(0xFFB830) : Hex(0x90A8E0);
    DrawLargeText(text, label, tx, ty, scale,
                  [&](double, double y) { return Mix(ink, inkLow, Clamp((y - ty) / textH, 0, 1)); });
    text.Outline(highlighted ? Hex(0x50200A) : Hex(0x080C20), 0.1, true);
    Canvas shadow(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (text.At(x, y).a > 0.5) shadow.At(x, y) = {8, 10, 24, 0.6};
    c.Draw(shadow, 1, 2);
    c.Draw(text, 0, 0);
}

// Dark round badge that holds the weapon icons.
void Badge(Canvas& c, int x0, Color rim) {
    Canvas b(15, 15);
    b.Fill(Circle(7.5, 7.5, 6.8), rim);
    b.Fill(Circle(7.5, 7.5, 5.6),
           [&](double x, double y) { return Mix(Hex(0x283048), Hex(0x0E1222), Clamp((x + y - 4) / 14.0, 0, 1)); });
    b.Outline(Hex(0x080810), 0.2);
    c.Put(b, x0, 0);
}

// A 16-pixel bar of the status bar sheet from row `top`: a gradient from
// `from` to `to` along its width, shaded as a rounded tube with a glossy
// stripe of `gloss` near the top; the pixels `marked` picks are darkened by
// `markDarken`.
template <typename Marked>
void TubeBar(Canvas& c, int top, int width, Color from, Color to, Color gloss, double markDarken, Marked marked) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x) {
            const double t = x / (width - 1.0);
            Color col = Mix(from, to, t);
            const double v = (y + 0.5) / 16.0;
            col = Scale(col, 0.55 + 0.6 * std::sqrt(std::max(0.0, 1.0 - (2 * v - 0.8) * (2 * v - 0.8))));
            if (y >= 3 && y <= 5) col = Mix(col, gloss, y == 4 ? 0.55 : 0.3);
            if (marked(x, y)) col = Scale(col, markDarken);
            if (y == 0) col = Mix(col, {255, 255, 255}, 0.2);
            if (y == 15) col = Scale(col, 0.5);
            if (x == 0) col = Scale(col, 0.7);
            c.Set(x, top + y, col);
        }
}

}  // namespace

Canvas MakePointerSheet() {
    Canvas sheet(243, 46);
    for (int k = 0; k < 9; ++k) {
        Canvas frame(27, 46);
        // Frame 8 is never part of the loop; it is drawn as a pressed-looking pointer.
        DrawPointer(frame, k % 8, k == 8);
        sheet.Put(frame, 27 * k, 0);
    }
    return sheet;
}

Canvas MakeBorder() {
    Canvas c(640, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 640; ++x) {
            // Brushed metal: vertical gradient with fine horizontal grain.
            const double grain = Hash2(x / 3, y, 77u) * 0.08 - 0.04;
            Color col = Mix(Hex(0x46506A), Hex(0x1E2436), y / 19.0);
            col = Scale(col, 1.0 + grain);
            if (y == 0) col = Hex(0x9AA8C8);
            if (y == 1) col = Hex(0x5C6884);
            if (y == 19) col = Hex(0x10141E);
            c.Set(x, y, col);
        }
    // Slots for ammunition, shield, special time and score (local y 2..17).
    Slot(c, 5, 2, 142, 16);
    Slot(c, 151, 2, 448, 17);
    Slot(c, 451, 2, 550, 17);
    Slot(c, 558, 2, 639, 17);
    Rivet(c, 2.5, 10.0);
    Rivet(c, 146.5, 6.0);
    Rivet(c, 146.5, 14.0);
    Rivet(c, 554.0, 6.0);
    Rivet(c, 554.0, 14.0);
    return c;
}

Canvas MakeStatusBars() {
    Canvas c(500, 32);
    // Shield bar: green to cyan along its length, so any cut width still
    // looks whole, with faint segment notches every eight pixels.
    TubeBar(c, 0, 298, Hex(0x20C040), Hex(0x20D8E0), {255, 255, 255}, 0.82, [](int x, int) { return x % 8 == 7; });
    // Special time bar: molten gold with diagonal hazard-style ripples.
    TubeBar(c, 16, 100, Hex(0xE86A10), Hex(0xFFC828), {255, 250, 220}, 0.88,
            [](int x, int y) { return (x + y) % 10 < 2; });
    return c;
}

Canvas MakePowerUps() {
    Canvas sheet(150, 15);
    // +1000: gold coin.
    {
        Canvas coin(15, 15);
        coin.Fill(Circle(7.5, 7.5, 6.6), SphereShader(Hex(0xF0B020), 7.5, 7.5, 6.6, 0.6, 0.5));
        coin.Fill(Ring(7.5, 7.5, 5.0, 5.8), Hex(0xA86A10));
        coin.Outline(Hex(0x301800), 0.25);
        DrawTinyText(coin, "1K", 4, 5, Hex(0x5A3208));
        sheet.Put(coin, 0, 0);
    }
    // +5000: violet cut gem.
    {
        Canvas gem(15, 15);
        const std::vector<Vec2> outer = {{4.5, 1}, {10.5, 1}, {14, 5}, {7.5, 14}, {1, 5}};
        gem.Fill(Polygon(outer), [&](double x, double y) {
            if (y < 5.0) return Mix(Hex(0xF8A0FF), Hex(0xC040E0), Clamp((x - 2) / 11.0, 0, 1));
            return x < 7.5 ? Mix(Hex(0xB030D0), Hex(0x701890), (y - 5) / 9.0)
                           : Mix(Hex(0x8A20B0), Hex(0x480C68), (y - 5) / 9.0);
        });
        gem.Fill(Polygon({{5.2, 1.6}, {6.8, 1.6}, {4.0, 4.6}, {2.4, 4.6}}), Hex(0xFFF0FF));
        gem.Outline(Hex(0x200428), 0.25);
        DrawTinyText(gem, "5K", 4, 6, Hex(0xFFFFFF));
        sheet.Put(gem, 15, 0);
    }
    // Shield refill: green plate with a white cross.
    {
        Canvas plate(15, 15);
        plate.Fill(RoundRect(1, 1, 14, 14, 3),
                   [&](double, double y) { return Mix(Hex(0x50E070), Hex(0x168A30), y / 15); });
        plate.Bevel(0.5, 0.4);
        plate.Fill(Union(Rect(6, 3, 9, 12), Rect(3, 6, 12, 9)), Hex(0xFFFFFF));
        plate.Fill(Union(Rect(6, 11, 9, 12), Rect(11, 8, 12, 9)), Hex(0xB8D8C0));
        plate.Outline(Hex(0x062010), 0.25);
        sheet.Put(plate, 30, 0);
    }
    // Shield bubble: a blue ring with a glint.
    {
        Canvas ring(15, 15);
        ring.Fill(Ring(7.5, 7.5, 4.6, 6.6), [&](double x, double y) {
            return Mix(Hex(0xB0F4FF), Hex(0x2050D0), Clamp((x + y - 3) / 13.0, 0, 1));
        });
        ring.Fill(Capsule({3.3, 5.4}, {5.4, 3.3}, 0.6), Hex(0xFFFFFF));
        ring.Set(10, 10, Hex(0xD0F0FF));
        ring.Outline(Hex(0x040A20), 0.25);
        // Faint blue film inside, dithered so it reads as see-through.
        Canvas film(15, 15);
        film.Fill(Circle(7.5, 7.5, 3.9), Hex(0x4A90E8), 0.4);
        film.DitherAlpha();
        ring.Draw(film, 0, 0);
        sheet.Put(ring, 45, 0);
    }
    // Spread shot: three arrows fanning out of one point.
    {
        Badge(sheet, 60, Hex(0x30C070));
        Canvas arrows(15, 15);
        const Vec2 from{7.5, 11.8};
        const Vec2 tips[] = {{3.6, 4.9}, {7.5, 3.6}, {11.4, 4.9}};
        for (const Vec2& t : tips) {
            arrows.Fill(Capsule(from, t, 0.55), Hex(0x70FFA8));
            const double dx = t.x - from.x, dy = t.y - from.y;
            const double len = std::sqrt(dx * dx + dy * dy);
            const double ux = dx / len, uy = dy / len;
            arrows.Fill(Polygon({{t.x + ux * 1.4, t.y + uy * 1.4},
                                 {t.x - uy * 1.5 - ux * 0.7, t.y + ux * 1.5 - uy * 0.7},
                                 {t.x + uy * 1.5 - ux * 0.7, t.y - ux * 1.5 - uy * 0.7}}),
                        Hex(0xD0FFE0));
        }
        sheet.Draw(arrows, 60, 0);
    }
    // Laser: a red vertical beam.
    {
        Badge(sheet, 75, Hex(0xE03040));
        Canvas beam(15, 15);
        beam.Fill(Rect(5.5, 2, 9.5, 13), Hex(0xD01830));
        beam.Fill(Rect(6.5, 2, 8.5, 13), Hex(0xFF7890));
        beam.Fill(Rect(7.0, 2, 8.0, 13), Hex(0xFFF0F4));
        sheet.Draw(beam, 75, 0);
    }
    return sheet;
}

Canvas MakeButton(const std::string& label, int scale) {
    Canvas sheet(200, 100);
    for (int state = 0; state < 2; ++state) {
        Canvas button(200, 50);
        DrawButton(button, label, scale, state == 1);
        sheet.Put(button, 0, 50 * state);
    }
    return sheet;
}

}  // namespace kelvo::assets

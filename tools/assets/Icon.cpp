// The program's icon for the desktop: the player's ship climbing out of a
// starfield on a rounded dark tile, its twin guns firing. The drawing is laid
// out on a 64-unit square and scaled to the size asked for, so one set of
// shapes serves every icon size; it is written as a PNG with alpha, since
// desktops want a transparent corner around the tile.
#include <array>
#include <vector>

#include "base/LittleEndian.h"

#include "Art.h"
#include "ArtCommon.h"

namespace kelvo::assets {
namespace {

// Paints the icon in layers and packs the finished canvas into PNG bytes. MakeIcon derives one
// Layout from the pixel size and hands it to the tile, shot and ship painters in that order, so
// later layers land on top of earlier ones. Positions and lengths are written in units and pass
// through Layout, while shader callbacks receive pixel coordinates and must compare them against
// scaled values. EncodePng is independent of the drawing: it flattens any canvas to rows of bytes,
// wraps them as a zlib stream and frames that with Chunk, which relies on PutU32 and Crc32.
constexpr double kUnits = 64.0;
constexpr double kAxis = 32.0;

// Shapes are drawn in units; u() turns units into pixels.
struct Layout {
    // Pixels per unit: a 256-pixel icon gives 256 / 64 = 4, so u(2) is 8 pixels.
    double k;
    double u(double v) const { return v * k; }
    Vec2 p(double x, double y) const { return {x * k, y * k}; }
    std::vector<Vec2> poly(std::initializer_list<Vec2> points) const {
        std::vector<Vec2> out;
        for (const Vec2& q : points) out.push_back(p(q.x, q.y));
        return out;
    }
};

void DrawTile(Canvas& c, const Layout& L) {
    c.Fill(RoundRect(L.u(2), L.u(2), L.u(62), L.u(62), L.u(12)), Hex(0x3C4C8C));
    // The inset of 1.2 units is also taken off the corner radius (12 - 1.2 = 10.8), which keeps
    // both corners concentric and the rim evenly wide.
    c.Fill(RoundRect(L.u(3.2), L.u(3.2), L.u(60.8), L.u(60.8), L.u(10.8)), [&](double x, double y) {
        const double t = Clamp(y / L.u(kUnits), 0, 1);
        Color sky = Mix(Hex(0x1A2250), Hex(0x04050E), t);
        // A faint nebula to the upper left.
        const double n = Fbm(x / L.u(14), y / L.u(14), 7u, 4);
        // Squared falloff around (18, 16): 1 at the centre, 0.75 at 13 units away and 0 from 26
        // units outward.
        const double near =
            Clamp(1.0 - ((x - L.u(18)) * (x - L.u(18)) + (y - L.u(16)) * (y - L.u(16))) / (L.u(26) * L.u(26)), 0, 1);
        return Mix(sky, Hex(0x5A3A9A), 0.45 * near * n);
    });
    // The fixed seed and draws made in units give the same stars at every size. Adding, removing
    // or reordering a draw changes all the stars after it.
    Rng rng(0x4B454C564Full);
    for (int i = 0; i < 22; ++i) {
        const double x = rng.Range(8, 56), y = rng.Range(7, 57), r = rng.Range(0.35, 0.8);
        // Keep the ship's own space clear.
        if (std::abs(x - kAxis) < 15 && y > 18) continue;
        const Color star = Mix(Hex(0xFFFFFF), Hex(0x9CC8FF), rng.Uniform());
        c.Fill(Circle(L.u(x), L.u(y), L.u(r)), star, 0.65 + 0.35 * rng.Uniform());
    }
}

void DrawShots(Canvas& c, const Layout& L) {
    for (double side : {-1.0, 1.0}) {
        // The same 9.5-unit offset places the gun barrels in DrawShip; change both together or the
        // shots leave their guns.
        const double x = kAxis + side * 9.5;
        Glow(c, L.u(x), L.u(10), L.u(5), Hex(0xFFB030), 0.35, 0.1);
        c.Fill(Capsule(L.p(x, 6), L.p(x, 15), L.u(1.3)),
               [&](double, double y) { return Mix(Hex(0xFFFBE0), Hex(0xFFC030), Clamp((y - L.u(6)) / L.u(9), 0, 1)); });
    }
}

void DrawShip(Canvas& c, const Layout& L) {
    // The ship gets its own transparent canvas so that Outline works on the ship alone, without
    // the tile and shots already in c.
    Canvas ship(c.Width(), c.Height());
    const Color hull = Hex(0xC8D0E2), wingBase = Hex(0x4A5A86), accent = Hex(0xD23C32);

    Part(
        ship,
        MirrorX(Polygon(L.poly({{30, 27}, {11, 43}, {8, 47}, {8, 50}, {14, 50}, {22, 47.5}, {27, 51}, {kAxis, 51}})),
                L.u(kAxis)),
        [&](double x, double y) {
            // 0 on the axis and 1 at the wing tip, 24 units out. The accent band from 0.7 to 0.86
            // therefore covers about x 11.4 to 15.2 on the left wing and its mirror image on the
            // right.
            const double span = std::abs(x - L.u(kAxis)) / L.u(24);
            Color col = Mix(Scale(wingBase, 1.3), Scale(wingBase, 0.75), Clamp((y - L.u(28)) / L.u(23), 0, 1));
            if (span > 0.7 && span < 0.86) col = Mix(col, accent, 0.85);
            return col;
        },
        0.45, 0.5);

    for (double side : {-1.0, 1.0}) {
        const double x = kAxis + side * 7.0;
        Part(ship, Capsule(L.p(x, 33), L.p(x, 47), L.u(2.6)), CylinderShader(Hex(0x6E7486), L.u(x), L.u(2.6)), 0.3,
             0.3);
        ship.Fill(Rect(L.u(x - 2.3), L.u(47.5), L.u(x + 2.3), L.u(49.2)),
                  CylinderShader(Hex(0x3A3E4C), L.u(x), L.u(2.3)));
    }

    for (double side : {-1.0, 1.0}) {
        const double x = kAxis + side * 9.5;
        Part(ship, Capsule(L.p(x, 22), L.p(x, 42), L.u(1.8)), CylinderShader(Hex(0xA8AEC0), L.u(x), L.u(1.8), 0.5), 0.3,
             0.3);
        Part(ship, RoundRect(L.u(x - 2.5), L.u(33), L.u(x + 2.5), L.u(42), L.u(1.2)),
             CylinderShader(Hex(0x7A8096), L.u(x), L.u(2.5)), 0.3, 0.4);
        ship.Fill(Rect(L.u(x - 2.5), L.u(35), L.u(x + 2.5), L.u(36.3)), accent);
    }

    Part(
        ship,
        Union(Ellipse(L.u(kAxis), L.u(38), L.u(4.8), L.u(14)), Polygon(L.poly({{kAxis, 17}, {35, 27}, {29, 27}}))),
        [&](double x, double y) {
            const double v = (x - L.u(kAxis)) / L.u(4.8);
            Color col = Shade(hull, CylinderLight(v, 0.45), 0.6 * CylinderGloss(v));
            if (y > L.u(43) && y < L.u(45.2)) col = Mix(col, accent, 0.75);
            if (y > L.u(48)) col = Scale(col, 0.8);
            return col;
        },
        0.35, 0.4);

    const double canopyY = 32;
    Part(
        ship, Ellipse(L.u(kAxis), L.u(canopyY), L.u(2.3), L.u(4.4)),
        [&](double x, double y) {
            const double v = Clamp((y - L.u(canopyY - 4.4)) / L.u(8.8), 0, 1);
            Color col = Mix(Hex(0x5CC8FF), Hex(0x1A2A70), v);
            // Dividing by k turns the offset back into units, so the glint's limit of 1.0 below
            // holds at any icon size.
            const double hx = (x - L.u(kAxis - 0.8)) / L.k, hy = (y - L.u(canopyY - 2.2)) / L.k;
            if (hx * hx + hy * hy * 0.6 < 1.0) col = Mix(col, {255, 255, 255}, 0.85);
            return col;
        },
        0.2, 0.2);

    ship.Outline(Hex(0x0A0C1E), 0.25);

    // Flames on top of the outline: they are light, not hull.
    for (double side : {-1.0, 1.0}) {
        // The flame starts at 49.2, the lower edge of the nozzle drawn above, and shares its
        // 7-unit offset from the axis.
        const double x = kAxis + side * 7.0, top = 49.2, bottom = 56.5;
        Glow(ship, L.u(x), L.u(52), L.u(4), Hex(0xFF7A20), 0.4, 0.2);
        ship.Fill(Union(Ellipse(L.u(x), L.u(top), L.u(2.2), L.u(1.2)),
                        Polygon(L.poly({{x - 2.2, top}, {x + 2.2, top}, {x, bottom}}))),
                  [&](double px, double py) {
                      const double t = Clamp((py - L.u(top)) / L.u(bottom - top), 0, 1);
                      // The pale core is strongest on the centre line at the nozzle and fades to
                      // nothing 1.4 units sideways or at the flame's tip.
                      const double core = Clamp(1.0 - std::abs(px - L.u(x)) / L.u(1.4), 0, 1) * (1 - t);
                      return Mix(Mix(Hex(0xFF8A20), Hex(0xB05010), t), Hex(0xFFF2B0), core);
                  });
    }
    c.Draw(ship, 0, 0);
}

// Passing the result for one block as crc continues the sum over the next, because the inversion
// on entry undoes the one on return.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t v = i;
            for (int k = 0; k < 8; ++k) v = (v & 1) ? 0xEDB88320u ^ (v >> 1) : v >> 1;
            t[i] = v;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG fields and the zlib checksum need: 0x01020304 is appended as
// 01 02 03 04.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, since the CRC covers the type and data but not the
    // length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutU32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

Canvas MakeIcon(int size) {
    Canvas icon(size, size);
    const Layout layout{size / kUnits};
    DrawTile(icon, layout);
    DrawShots(icon, layout);
    DrawShip(icon, layout);
    return icon;
}

// Rows unfiltered and the zlib stream in stored blocks: a few tens of
// kilobytes for an icon, and nothing to get wrong in a compressor.
std::vector<std::uint8_t> EncodePng(const Canvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * static_cast<std::size_t>(w)));
    // Rounds to nearest, so 127.5 becomes 128, and clamps before the cast because converting an
    // out-of-range double to a byte is undefined.
    auto channel = [](double v) { return static_cast<std::uint8_t>(Clamp(std::floor(v + 0.5), 0.0, 255.0)); };
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < w; ++x) {
            const Pixel& p = canvas.At(x, y);
            const std::uint8_t a = channel(p.a * 255.0);
            // Colour is zeroed where alpha rounds to 0, so fully transparent pixels are all
            // written alike.
            raw.push_back(a ? channel(p.r) : 0);
            raw.push_back(a ? channel(p.g) : 0);
            raw.push_back(a ? channel(p.b) : 0);
            raw.push_back(a);
        }
    }

    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block holds at most 65535 bytes. A 256-pixel icon has 256 * 1025 = 262400 raw
    // bytes, giving four full blocks and one of 260. The at == 0 test still emits one final block
    // when there are no rows.
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        kelvo::AppendLe(z, static_cast<std::uint16_t>(n));
        // The length is followed by its complement, both low byte first: 260 is 0x0104, so its
        // complement is 0xFEFB.
        kelvo::AppendLe(z, static_cast<std::uint16_t>(~n));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    // Adler-32 runs over the raw rows, not over the block headers. Reducing at each step keeps
    // both sums below 65521, so they fit the two 16-bit halves joined below.
    std::uint32_t s1 = 1, s2 = 0;
    for (const std::uint8_t b : raw) {
        s1 = (s1 + b) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    PutU32(z, (s2 << 16) | s1);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(w));
    PutU32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    // The chunk order matters: the header comes first, and the empty end chunk closes the file.
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace kelvo::assets

// A small floating-point RGBA canvas with anti-aliased shape filling, the drawing
// surface for every bitmap the asset tool produces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::assets {

// Colour channels are on the 0..255 scale.
struct Color {
    double r = 0, g = 0, b = 0;
};

Color Mix(Color a, Color b, double t);
Color Scale(Color c, double k);
Color Add(Color a, Color b);
Color Hex(std::uint32_t rgb);

struct Vec2 {
    double x = 0, y = 0;
};

// Shapes are inside-tests in pixel-corner coordinates: pixel (i, j) covers [i, i+1) x [j, j+1).
using Shape = std::function<bool(double x, double y)>;
// A shader gives the colour at a point of a shape.
using Shader = std::function<Color(double x, double y)>;

Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Ring(double cx, double cy, double r0, double r1);
Shape Rect(double x0, double y0, double x1, double y1);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
Shape Polygon(std::vector<Vec2> points);
// Polygon plus its mirror image about the vertical line x = axis.
Shape MirroredPolygon(const std::vector<Vec2>& points, double axis);
Shape Capsule(Vec2 a, Vec2 b, double radius);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape MirrorX(Shape s, double axis);

Shader Solid(Color c);

struct Pixel {
    double r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Pixel& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    double AlphaAt(int x, int y) const { return Inside(x, y) ? At(x, y).a : 0.0; }

    // Source-over blend of one colour into a pixel.
    void Blend(int x, int y, Color c, double alpha);
    // Additive light: brightens what is there and makes it at least `alpha` opaque.
    void AddLight(int x, int y, Color c, double amount);
    void Set(int x, int y, Color c) {
        if (Inside(x, y)) At(x, y) = {c.r, c.g, c.b, 1.0};
    }

    // Fills a shape with 4x4 supersampled coverage.
    void Fill(const Shape& shape, const Shader& shader, double opacity = 1.0);
    void Fill(const Shape& shape, Color c, double opacity = 1.0) { Fill(shape, Solid(c), opacity); }

    // Blends another canvas on top of this one at an offset.
    void Draw(const Canvas& src, int dx, int dy);
    // Copies another canvas into this one, replacing what was there.
    void Put(const Canvas& src, int dx, int dy);

    // Lightens edges that face the upper left and darkens those facing the lower right,
    // a cheap bevel that reads as light from above.
    void Bevel(double light, double dark);
    // Gives the opaque area a one-pixel dark outline and resolves partly covered edge
    // pixels against it, so the sprite has no half-transparent pixels left.
    void Outline(Color tint, double darkness = 0.3, bool diagonal = false);
    // Turns partial alpha into an ordered dither of fully opaque pixels.
    void DitherAlpha();

private:
    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

// Uncompressed 24-bit bottom-up BMP; pixels below half opacity become the black colour key
// and visible pixels are kept away from colours that vanish in RGB565.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas);

}  // namespace kelvo::assets

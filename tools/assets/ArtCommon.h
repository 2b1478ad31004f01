// Shading helpers shared by the sprite drawing code. Light comes from the upper left.
#pragma once

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "DetMath.h"

namespace kelvo::assets {

// Brightness across a cylinder lying along the y axis; u = -1 (left rim) .. 1 (right rim).
inline double CylinderLight(double u, double ambient = 0.42) {
    u = Clamp(u, -1.0, 1.0);
    const double nz = std::sqrt(std::max(0.0, 1.0 - u * u));
    // Light direction normalised (-0.5, *, 0.86) across the cross-section.
    const double diffuse = std::max(0.0, -0.5 * u + 0.86 * nz);
    return ambient + (1.0 - ambient) * diffuse;
}

// Narrow specular streak just left of the cylinder's middle.
inline double CylinderGloss(double u, double width = 0.28) {
    const double d = std::abs(u + 0.38) / width;
    return d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
}

inline Color Shade(Color base, double light, double gloss = 0.0) {
    Color c = Scale(base, light);
    return Mix(c, {255, 255, 255}, Clamp(gloss, 0.0, 1.0));
}

inline Shader CylinderShader(Color base, double cx, double halfWidth, double glossAmount = 0.55) {
    return [=](double x, double) {
        const double u = (x - cx) / halfWidth;
        return Shade(base, CylinderLight(u), glossAmount * CylinderGloss(u));
    };
}

// Sphere lit from the upper left, with a specular spot.
inline Shader SphereShader(Color base, double cx, double cy, double r, double glossAmount = 0.7,
                           double ambient = 0.35) {
    return [=](double x, double y) {
        const double u = Clamp((x - cx) / r, -1.0, 1.0);
        const double v = Clamp((y - cy) / r, -1.0, 1.0);
        const double nz = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
        const double diffuse = std::max(0.0, -0.45 * u - 0.5 * v + 0.74 * nz);
        const double hu = u + 0.38;
        const double hv = v + 0.42;
        const double spot = std::max(0.0, 1.0 - (hu * hu + hv * hv) / 0.09);
        return Shade(base, ambient + (1.0 - ambient) * diffuse, glossAmount * spot * spot);
    };
}

// Fills a shape on its own layer, bevels its edges, and lays it over the target.
inline void Part(Canvas& target, const Shape& shape, const Shader& shader, double light = 0.35, double dark = 0.35) {
    Canvas layer(target.Width(), target.Height());
    layer.Fill(shape, shader);
    if (light > 0 || dark > 0) layer.Bevel(light, dark);
    target.Draw(layer, 0, 0);
}

// A soft additive glow blob; `core` is the fraction of the radius at full strength.
inline void Glow(Canvas& c, double cx, double cy, double r, Color color, double strength, double core = 0.0) {
    const int x0 = static_cast<int>(std::floor(cx - r));
    const int x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r));
    const int y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy)) / r;
            if (d >= 1.0) continue;
            const double k = d <= core ? 1.0 : 1.0 - (d - core) / (1.0 - core);
            c.AddLight(x, y, color, strength * k * k);
        }
}

}  // namespace kelvo::assets

/*
 * Holds a picture as floating-point colours with straight alpha, paints antialiased shapes into it
 * and packs the result into bytes. Positions are continuous, so pixel (0, 0) has its centre at
 * (0.5, 0.5). The shape painters and the image copy work out how much of a pixel they cover and
 * hand that to one source-over blend, so later shapes lie over earlier ones and call order
 * matters. Shading and modifying instead replace pixels outright, alpha included. Colours may run
 * past 1 while painting, as they are clamped only on conversion to bytes.
 */
#include "tools/resgen/TextureImage.h"

#include <algorithm>
#include <cmath>

namespace resgen {
namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of ramp.
float CoverageFromDistance(float d) { return Clamp01(0.5f - d); }

}  // namespace

// Alpha sits in the top byte: 0x80FF0000 is pure red at alpha 128 / 255, about 0.5. A value
// written without its top byte is fully transparent.
Rgba RgbaFromHex(uint32_t argb) {
    return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
            ((argb >> 24) & 255) / 255.0f};
}

// t is not clamped, so values outside 0 to 1 extrapolate past x or y. Alpha is mixed along with
// the colour.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scaled(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

TextureImage::TextureImage(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Bilinear lookup. The half-pixel shift makes a pixel's centre return exactly that pixel, while x
// = 1.0 gives an even mix of columns 0 and 1. Positions outside repeat the edge pixels. The image
// must not be empty, or the clamp limits would be reversed.
Rgba TextureImage::Sample(float x, float y) const {
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float fx = x - x0, fy = y - y0;
    return Mix(Mix(At(x0, y0), At(x1, y0), fx), Mix(At(x0, y1), At(x1, y1), fx), fy);
}

void TextureImage::Shade(const std::function<Rgba(float, float)>& f) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) At(x, y) = f(x + 0.5f, y + 0.5f);
}

// Works in place: f gets the pixel's old colour, but if it looked at the image itself it would
// find earlier pixels already changed.
void TextureImage::Modify(const std::function<Rgba(const Rgba&, float, float)>& f) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) At(x, y) = f(At(x, y), x + 0.5f, y + 0.5f);
}

// Source-over for straight alpha, ignoring pixels outside the image. It can't lower a pixel's
// alpha, so cutting a hole means writing the pixel directly.
void TextureImage::Blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Rgba& d = At(x, y);
    float a = Clamp01(c.a * coverage);
    float outA = a + d.a * (1 - a);
    // Both colours are fully clear here; the division below would be by zero.
    if (outA <= 0) {
        d = {c.r, c.g, c.b, 0};
        return;
    }
    // Each colour is weighted by its share of the final alpha. Opaque paint at coverage 0.5 over
    // alpha 0.5 gives outA 0.75, so the new colour counts 2/3 and the old 1/3.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void TextureImage::FillRect(float x0, float y0, float x1, float y1, const Rgba& c) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(width_, static_cast<int>(std::ceil(x1))), iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        // Coverage is the exact overlap of pixel and rectangle, taken per axis and multiplied. An
        // edge at y0 = 1.25 leaves row 1 with 0.75, and a strip from 1.2 to 1.6 gives it 0.4.
        float cy = Clamp01(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0));
        for (int x = ix0; x < ix1; ++x) {
            float cx = Clamp01(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0));
            Blend(x, y, c, cx * cy);
        }
    }
}

void TextureImage::FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = std::max(0, static_cast<int>(cx - rx - 1)), x1 = std::min(width_, static_cast<int>(cx + rx + 2));
    int y0 = std::max(0, static_cast<int>(cy - ry - 1)), y1 = std::min(height_, static_cast<int>(cy + ry + 2));
    float rmin = std::min(rx, ry);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // Exact for a circle, approximate otherwise: scaling by the smaller radius shrinks
            // distances along the long axis. With radii 20 and 10 the soft edge is one pixel wide
            // at the short axis and two at the long one.
            float d = (std::sqrt(dx * dx + dy * dy) - 1) * rmin;
            Blend(x, y, c, CoverageFromDistance(d));
        }
}

void TextureImage::StrokeEllipse(float cx, float cy, float rx, float ry, float width, const Rgba& c) {
    int x0 = std::max(0, static_cast<int>(cx - rx - width - 1)), x1 = std::min(width_, static_cast<int>(cx + rx + width + 2));
    int y0 = std::max(0, static_cast<int>(cy - ry - width - 1)), y1 = std::min(height_, static_cast<int>(cy + ry + width + 2));
    float rmin = std::min(rx, ry);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // The band straddles the outline, half the width on either side: radius 10 and width 4
            // paint from 8 to 12.
            float d = std::fabs((std::sqrt(dx * dx + dy * dy) - 1) * rmin) - width / 2;
            Blend(x, y, c, CoverageFromDistance(d));
        }
}

// Even-odd fill: the winding direction doesn't matter, and areas a self-crossing outline covers
// twice stay empty. The outline closes itself, as j starts at the last point.
void TextureImage::FillPolygon(const std::vector<PointF>& pts, const Rgba& c) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(minX)), x1 = std::min(width_, static_cast<int>(maxX) + 1);
    int y0 = std::max(0, static_cast<int>(minY)), y1 = std::min(height_, static_cast<int>(maxY) + 1);
    constexpr int kSub = 4;  // 4 x 4 samples a pixel
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    float px = x + (sx + 0.5f) / kSub, py = y + (sy + 0.5f) / kSub;
                    bool in = false;
                    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                        const PointF& a = pts[i];
                        const PointF& b = pts[j];
                        // Counts edges crossed by a ray to the right of the sample. The uneven
                        // comparison (> on both ends) counts a vertex shared by two edges
                        // consistently and skips level edges, so b.y - a.y is never zero in the
                        // division.
                        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
                    }
                    inside += in;
                }
            Blend(x, y, c, inside / static_cast<float>(kSub * kSub));
        }
}

void TextureImage::Line(PointF a, PointF b, float width, const Rgba& c) {
    float r = width / 2;
    int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - r - 1));
    int x1 = std::min(width_, static_cast<int>(std::max(a.x, b.x) + r + 2));
    int y0 = std::max(0, static_cast<int>(std::min(a.y, b.y) - r - 1));
    int y1 = std::min(height_, static_cast<int>(std::max(a.y, b.y) + r + 2));
    float vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            // Nearest point along the segment, held between its ends; this rounds the caps, which
            // reach half the width past a and b. When a equals b the line becomes a dot.
            float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
            float dx = px - t * vx, dy = py - t * vy;
            Blend(x, y, c, CoverageFromDistance(std::sqrt(dx * dx + dy * dy) - r));
        }
}

// Stretches the whole of src over the rectangle and blends it in. src must be another image, since
// pixels are written while src is still being read.
void TextureImage::Draw(const TextureImage& src, float x, float y, float w, float h) {
    if (src.width_ == 0 || w <= 0 || h <= 0) return;
    int x0 = std::max(0, static_cast<int>(x)), x1 = std::min(width_, static_cast<int>(std::ceil(x + w)));
    int y0 = std::max(0, static_cast<int>(y)), y1 = std::min(height_, static_cast<int>(std::ceil(y + h)));
    float sx = src.width_ / w, sy = src.height_ / h;
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            // Average a few source samples when shrinking, so thin lines survive.
            int n = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 4);
            Rgba sum{0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    Rgba s = src.Sample((px - x + (i + 0.5f) / n) * sx, (py - y + (j + 0.5f) / n) * sy);
                    // Colours are summed weighted by alpha so that clear samples don't tint the
                    // edges. With n = 2, one opaque red sample and three clear ones give pure red
                    // at coverage 0.25, not a darkened red.
                    sum.r += s.r * s.a, sum.g += s.g * s.a, sum.b += s.b * s.a, sum.a += s.a;
                }
            if (sum.a <= 0) continue;
            Blend(px, py, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, sum.a / (n * n));
        }
}

// Four bytes a pixel in blue, green, red, alpha order, with no row padding and the colour not
// multiplied by alpha.
std::vector<uint8_t> TextureImage::ToBgra() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Rgba& p : pixels_) {
        out.push_back(ToByte(p.b));
        out.push_back(ToByte(p.g));
        out.push_back(ToByte(p.r));
        out.push_back(ToByte(p.a));
    }
    return out;
}

// Alpha is dropped, not blended against a background, so a clear pixel comes out in whatever
// colour it stores.
std::vector<uint8_t> TextureImage::ToRgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 3);
    for (const Rgba& p : pixels_) {
        out.push_back(ToByte(p.r));
        out.push_back(ToByte(p.g));
        out.push_back(ToByte(p.b));
    }
    return out;
}

}  // namespace resgen

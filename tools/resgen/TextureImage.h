// A picture being painted: straight (not premultiplied) RGBA in floats 0..1, the origin at the
// top-left corner. The drawing calls blend with coverage, so edges come out antialiased.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace resgen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba RgbaFromHex(uint32_t argb);                 // 0xAARRGGBB
Rgba Mix(const Rgba& x, const Rgba& y, float t);  // t = 0: x
Rgba Scaled(const Rgba& c, float k);              // colour times k, alpha kept

struct PointF {
    float x, y;
};

class TextureImage {
public:
    TextureImage() = default;
    TextureImage(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Bilinear sample at pixel coordinates, clamped to the edges.
    Rgba Sample(float x, float y) const;

    // Every pixel from its centre's coordinates (x + 0.5, y + 0.5) in pixels.
    void Shade(const std::function<Rgba(float x, float y)>& f);
    // Every pixel replaced by f(old pixel, x, y).
    void Modify(const std::function<Rgba(const Rgba& old, float x, float y)>& f);

    // Source-over of colour c with its alpha scaled by coverage.
    void Blend(int x, int y, const Rgba& c, float coverage);
    void FillRect(float x0, float y0, float x1, float y1, const Rgba& c);
    void FillEllipse(float cx, float cy, float rx, float ry, const Rgba& c);
    void StrokeEllipse(float cx, float cy, float rx, float ry, float width, const Rgba& c);
    void FillPolygon(const std::vector<PointF>& points, const Rgba& c);
    void Line(PointF a, PointF b, float width, const Rgba& c);
    // Draws src scaled into the rectangle (x, y, w, h), blending by its alpha.
    void Draw(const TextureImage& src, float x, float y, float w, float h);

    // Bytes B, G, R, A per pixel, top row first (the order of A8R8G8B8 in memory).
    std::vector<uint8_t> ToBgra() const;
    // Bytes R, G, B per pixel (alpha dropped), top row first.
    std::vector<uint8_t> ToRgb() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace resgen

// Menu and panel pictures: parchment and wooden frames, bars with fixed caps, button strips with
// their four states (normal, disabled, hover, focused; top to bottom), radio skins, arrows, the
// compass, the chart of the map, ship icons and flags.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "tools/resgen/FontFace.h"
#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {
namespace {

constexpr float kPi = 3.14159265f;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

struct Box {
    float x0, y0, x1, y1;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
    float Cx() const { return (x0 + x1) / 2; }
    float Cy() const { return (y0 + y1) / 2; }
};

// Signed distance from a point to a rounded box (negative inside).
float RoundedBoxDistance(const Box& b, float radius, float x, float y) {
    float hx = b.W() / 2 - radius, hy = b.H() / 2 - radius;
    float qx = std::fabs(x - b.Cx()) - hx, qy = std::fabs(y - b.Cy()) - hy;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Fills a rounded box with colour(x, y, depth), depth = pixels inside the edge.
void FillRounded(TextureImage& img, const Box& b, float radius,
                 const std::function<Rgba(float x, float y, float depth)>& colour) {
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(img.Height(), static_cast<int>(std::ceil(b.y1))); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(img.Width(), static_cast<int>(std::ceil(b.x1))); ++x) {
            float d = RoundedBoxDistance(b, radius, x + 0.5f, y + 0.5f);
            img.Blend(x, y, colour(x + 0.5f, y + 0.5f, -d), Clamp01(0.5f - d));
        }
}

const FontFace& CaptionFont(int pixelSize) {
    static std::map<int, std::unique_ptr<FontFace>> faces;
    auto& f = faces[pixelSize];
    if (!f) f = std::make_unique<FontFace>("DejaVuSerif-Bold.ttf", pixelSize);
    return *f;
}

// Per state: how the plate is lit and tinted.
struct StateLook {
    float light;      // brightness factor
    float saturation;
    float brassShine;
    Rgba text;
};
StateLook LookOf(int state) {
    switch (state) {
    case 1: return {0.75f, 0.15f, 0.1f, {0.55f, 0.52f, 0.48f, 1}};
    case 2: return {1.25f, 1.0f, 0.6f, {1.0f, 0.93f, 0.7f, 1}};
    case 3: return {1.1f, 1.0f, 1.0f, {1.0f, 0.85f, 0.35f, 1}};
    default: return {1.0f, 1.0f, 0.35f, {0.96f, 0.90f, 0.76f, 1}};
    }
}
Rgba ApplyLook(Rgba c, const StateLook& look) {
    float grey = (c.r + c.g + c.b) / 3;
    c = Mix({grey, grey, grey, c.a}, c, look.saturation);
    return Scaled(c, look.light);
}

// A wooden plate with a brass rim, in a state's look.
void Plate(TextureImage& img, const TextureNoise& n, const Box& b, float radius, int state) {
    StateLook look = LookOf(state);
    float rim = std::max(1.5f, std::min(b.W(), b.H()) * 0.09f);
    FillRounded(img, b, radius, [&](float x, float y, float depth) {
        Rgba wood = WoodGrain(n, x * 1.5f, y * 3, 0.25f);
        float bevel = (y - b.y0) / b.H();
        wood = Scaled(wood, 1.15f - 0.35f * bevel);
        Rgba c = depth < rim ? Brass(look.brassShine + 0.4f * (1 - bevel) - 0.2f * (depth / rim)) : wood;
        if (state == 3 && depth >= rim && depth < rim * 1.8f) c = Mix(c, {1, 0.8f, 0.3f, 1}, 0.6f);
        return ApplyLook(c, look);
    });
}

// A vertical strip of equal states, each painted by paint(img, box of the state, state).
void Strip(TextureImage& img, int states, const std::function<void(TextureImage&, const Box&, int)>& paint) {
    float h = static_cast<float>(img.Height()) / states;
    for (int s = 0; s < states; ++s) paint(img, {0, s * h, static_cast<float>(img.Width()), (s + 1) * h}, s);
}

Box Inset(const Box& b, float dx, float dy) { return {b.x0 + dx, b.y0 + dy, b.x1 - dx, b.y1 - dy}; }

// The largest caption face that leaves the plate's rounded ends (a quarter of its height each) and
// its rim clear: a caption running into the brass reads as cut off.
const FontFace& FittingCaptionFont(const Box& plate, const std::string& caption) {
    const float room = plate.W() - plate.H() / 2 - 2;
    int size = static_cast<int>(plate.H() * 0.5f);
    for (; size > 8; --size) {
        const FontFace& f = CaptionFont(size);
        if (f.TextWidth(caption) <= room && f.Ascent() + f.Descent() <= plate.H() * 0.72f) break;
    }
    return CaptionFont(size);
}

// margin: the share of the width left clear on each side of the plate.
void CaptionButton(TextureImage& img, const TextureNoise& n, const std::string& caption, float margin = 0.04f) {
    Strip(img, 4, [&](TextureImage& i, const Box& b, int s) {
        Box plate = Inset(b, b.W() * margin, b.H() * 0.1f);
        Plate(i, n, plate, plate.H() * 0.3f, s);
        const FontFace& f = FittingCaptionFont(plate, caption);
        f.DrawCentred(i, plate.x0 + 1, plate.y0 + 1, plate.W(), plate.H(), caption, {0, 0, 0, 0.6f});
        f.DrawCentred(i, plate.x0, plate.y0, plate.W(), plate.H(), caption, LookOf(s).text);
    });
}

// Arrow direction: 0 left, 1 right, 2 up, 3 down.
void ArrowButton(TextureImage& img, const TextureNoise& n, int direction) {
    Strip(img, 4, [&](TextureImage& i, const Box& b, int s) {
        Box plate = Inset(b, 1, 1);
        Plate(i, n, plate, std::min(plate.W(), plate.H()) * 0.25f, s);
        float cx = plate.Cx(), cy = plate.Cy(), r = std::min(plate.W(), plate.H()) * 0.28f;
        std::vector<PointF> tri;
        switch (direction) {
        case 0: tri = {{cx - r, cy}, {cx + r * 0.7f, cy - r}, {cx + r * 0.7f, cy + r}}; break;
        case 1: tri = {{cx + r, cy}, {cx - r * 0.7f, cy - r}, {cx - r * 0.7f, cy + r}}; break;
        case 2: tri = {{cx, cy - r}, {cx - r, cy + r * 0.7f}, {cx + r, cy + r * 0.7f}}; break;
        default: tri = {{cx, cy + r}, {cx - r, cy - r * 0.7f}, {cx + r, cy - r * 0.7f}}; break;
        }
        i.FillPolygon(tri, LookOf(s).text);
    });
}

// Round view buttons with an icon: 0 the field seen from above, 1 a ship seen from the side.
void RoundButton(TextureImage& img, const TextureNoise& n, int icon) {
    Strip(img, 4, [&](TextureImage& i, const Box& b, int s) {
        Box plate = Inset(b, 1, 1);
        Plate(i, n, plate, std::min(plate.W(), plate.H()) / 2, s);
        Rgba c = LookOf(s).text;
        float cx = plate.Cx(), cy = plate.Cy(), r = std::min(plate.W(), plate.H()) * 0.26f;
        if (icon == 0) {
            for (int k = 0; k <= 3; ++k) {
                float t = -r + 2 * r * k / 3;
                i.Line({cx - r, cy + t}, {cx + r, cy + t}, 1.5f, c);
                i.Line({cx + t, cy - r}, {cx + t, cy + r}, 1.5f, c);
            }
        } else {
            i.FillPolygon({{cx - r * 1.2f, cy + r * 0.3f}, {cx + r * 1.2f, cy + r * 0.3f}, {cx + r * 0.8f, cy + r * 0.8f}, {cx - r * 0.8f, cy + r * 0.8f}}, c);
            i.Line({cx, cy + r * 0.3f}, {cx, cy - r * 1.1f}, 1.5f, c);
            i.FillPolygon({{cx + 1, cy - r}, {cx + r * 0.8f, cy - r * 0.2f}, {cx + 1, cy + r * 0.1f}}, c);
        }
    });
}

void RadioSkin(TextureImage& img, const TextureNoise&) {
    Strip(img, 2, [&](TextureImage& i, const Box& b, int s) {
        float cx = b.Cx(), cy = b.Cy(), r = std::min(b.W(), b.H()) * 0.42f;
        i.FillEllipse(cx, cy, r, r, Brass(0.5f));
        i.FillEllipse(cx, cy, r * 0.75f, r * 0.75f, {0.93f, 0.86f, 0.68f, 1});
        i.StrokeEllipse(cx, cy, r * 0.75f, r * 0.75f, 1, {0.35f, 0.22f, 0.08f, 1});
        if (s == 1) i.FillEllipse(cx, cy, r * 0.42f, r * 0.42f, {0.55f, 0.08f, 0.05f, 1});
    });
}

// A dialog frame for the fixed-border shape: the texture's top-left 0.6 x 0.6 is the corner, the
// column u 0.6 the top edge and the row v 0.6 the left edge, so the band depends only on the
// distance to the nearest edge there, and the corner ornament stays within the outer 0.4.
void Frame(TextureImage& img, const TextureNoise& n, Rgba tint, float bandFraction) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    float band = std::min(w, h) * bandFraction;
    img.Modify([&](const Rgba& old, float x, float y) {
        float d = std::min({x, w - x, y, h - y});
        if (d > band) return old;
        float t = d / band;
        bool alongX = std::min(y, h - y) < std::min(x, w - x);
        Rgba wood = alongX ? WoodGrain(n, x * 2, y * 2, 0.3f) : WoodGrain(n, y * 2, x * 2 + 77, 0.3f);
        wood = Mix(wood, tint, 0.35f);
        Rgba c = Scaled(wood, 0.7f + 0.5f * std::sin(kPi * t));  // rounded moulding
        if (t < 0.1f) c = Scaled(c, 0.5f);
        if (t > 0.78f && t < 0.92f) c = Brass(0.3f + 0.6f * std::sin(kPi * (t - 0.78f) / 0.14f));
        return c;
    });
    // Brass corner studs, each well inside its corner's 0.4.
    float r = band * 0.28f, at = band * 0.45f;
    for (float cx : {at, w - at})
        for (float cy : {at, h - at}) {
            img.FillEllipse(cx, cy, r, r, Brass(0.4f));
            img.FillEllipse(cx - r * 0.3f, cy - r * 0.3f, r * 0.35f, r * 0.35f, Brass(1));
        }
}

// A bar for the two-cap shape: symmetric about u 0.5, the middle column the plain bar.
void CapBar(TextureImage& img, const TextureNoise& n, bool inset) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    Box b{0, 0, w, h};
    if (inset) {
        // Pale, for the nation names in their own colours on the flag boxes.
        FillRounded(img, Inset(b, 1, 1), h * 0.3f, [&](float x, float y, float depth) {
            if (depth < 2.5f) return Rgba{0.35f, 0.22f, 0.1f, 1};
            float grain = n.Fractal(x * 2 / w, y * 3 / h, 6, 2, 3);
            return Scaled(Rgba{1.0f, 0.97f, 0.9f, 1}, 0.96f - 0.03f * grain + 0.04f * Clamp01((y - 3) / (h * 0.4f)));
        });
        return;
    }
    // A near-white plate in a brass rim: the dark green captions of the buttons on it must read,
    // and the pure red of the spin selector's text as well as red can on anything but black. The
    // rim is lit pale along the top, where the tall letters of captions set high on the bar reach.
    FillRounded(img, Inset(b, 1, 1), h * 0.45f, [&](float x, float y, float depth) {
        float bevel = y / h;
        if (depth < 2.5f) return Mix(Brass(0.6f - 0.4f * bevel), {1.0f, 0.93f, 0.72f, 1}, Clamp01(1 - bevel * 2.5f));
        float grain = n.Fractal(x * 2 / w, y * 3 / h, 6, 2, 3);
        return Scaled(Rgba{1.0f, 0.97f, 0.9f, 1}, 1.0f - 0.02f * grain - 0.02f * bevel);
    });
    for (float cx : {h * 0.45f, w - h * 0.45f}) {
        img.FillEllipse(cx, h / 2, h * 0.14f, h * 0.14f, Brass(0.4f));
        img.FillEllipse(cx - 1, h / 2 - 1, h * 0.06f, h * 0.06f, Brass(1));
    }
}

// The four-quadrant border shape of 8 x 8: a dark rim of rimWidth pixels, the rest see-through.
void ThinBorder(TextureImage& img, Rgba rim, float rimWidth) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float d = std::min({x, w - x, y, w - y});
        Rgba c = rim;
        c.a = Clamp01(rimWidth + 0.5f - d);
        return c;
    });
}

void Fill(TextureImage& img, Rgba c) {
    img.Shade([&](float, float) { return c; });
}

void ParchmentSheet(TextureImage& img, const TextureNoise& n, float alpha) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        Rgba c = Parchment(n, x / w, y / h);
        c.a = alpha;
        return c;
    });
}

// The dialogs' paper: pale enough that the dark green titles and brown labels on it read.
void LightParchmentSheet(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;
        float rim = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2;
        float k = 0.99f - 0.05f * n.Fractal(u, v, 4, 4, 5) - 0.02f * n.Value(u * 180, v * 30) - 0.06f * std::pow(rim, 6.0f);
        return Rgba{1.0f * k, 0.96f * k, 0.86f * k, 1};
    });
}

// Ship pictures for the dock and the fleet panel: seen from above, bow up.
void ShipIcon(TextureImage& img, const TextureNoise& n, int cells) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    float len = h * (0.55f + 0.1f * cells), beam = w * (0.22f + 0.05f * cells);
    float top = (h - len) / 2, cx = w / 2;
    std::vector<PointF> hull;
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;  // bow (0) to stern (1) down the right side
        float half = beam / 2 * (t < 0.4f ? std::sqrt(t / 0.4f) : 1 - 0.25f * (t - 0.4f) / 0.6f);
        hull.push_back({cx + half, top + len * t});
    }
    for (int i = 24; i >= 0; --i) hull.push_back({2 * cx - hull[static_cast<size_t>(i)].x, hull[static_cast<size_t>(i)].y});
    img.FillPolygon(hull, {0.25f, 0.14f, 0.06f, 1});
    TextureImage deck(img.Width(), img.Height());
    deck.Shade([&](float x, float y) { return Planking(n, y * 2, x * 2, 6, 60, -0.1f); });
    std::vector<PointF> inner;
    for (const PointF& p : hull) inner.push_back({cx + (p.x - cx) * 0.78f, top + len * 0.04f + (p.y - top) * 0.92f});
    TextureImage mask(img.Width(), img.Height());
    mask.FillPolygon(inner, {1, 1, 1, 1});
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.Blend(x, y, deck.At(x, y), mask.At(x, y).a);
    // Masts and yards with furled canvas.
    int masts = std::max(1, cells - (cells == 4 ? 1 : 0));
    for (int m = 0; m < masts; ++m) {
        float y = top + len * (0.3f + 0.5f * (m + 0.5f) / masts);
        img.FillRect(cx - beam * 0.62f, y - 2, cx + beam * 0.62f, y + 2, {0.93f, 0.9f, 0.8f, 1});
        img.FillEllipse(cx, y, 2.5f, 2.5f, {0.3f, 0.18f, 0.08f, 1});
    }
}

void Compass(TextureImage& img, bool glass) {
    float w = static_cast<float>(img.Width()), c = w / 2, r = w * 0.46f;
    if (glass) {
        img.StrokeEllipse(c, c, r, r, w * 0.05f, Brass(0.6f));
        img.FillEllipse(c, c, r * 0.95f, r * 0.95f, {0.8f, 0.9f, 1, 0.12f});
        img.FillEllipse(c - r * 0.3f, c - r * 0.35f, r * 0.35f, r * 0.18f, {1, 1, 1, 0.35f});
        return;
    }
    img.FillEllipse(c, c, r, r, {0.93f, 0.87f, 0.7f, 1});
    for (int k = 0; k < 32; ++k) {
        float a = k * kPi / 16, inner = r * (k % 4 == 0 ? 0.78f : 0.86f);
        img.Line({c + std::sin(a) * inner, c - std::cos(a) * inner}, {c + std::sin(a) * r * 0.94f, c - std::cos(a) * r * 0.94f}, 1, {0.3f, 0.2f, 0.1f, 1});
    }
    for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4, len = r * (k % 2 == 0 ? 0.72f : 0.45f), half = r * 0.1f;
        PointF tip{c + std::sin(a) * len, c - std::cos(a) * len};
        PointF left{c + std::sin(a - kPi / 2) * half, c - std::cos(a - kPi / 2) * half};
        PointF right{c + std::sin(a + kPi / 2) * half, c - std::cos(a + kPi / 2) * half};
        img.FillPolygon({tip, left, {c, c}}, {0.55f, 0.1f, 0.08f, 1});
        img.FillPolygon({tip, right, {c, c}}, {0.2f, 0.15f, 0.35f, 1});
    }
    const FontFace& f = CaptionFont(static_cast<int>(r * 0.22f));
    f.DrawCentred(img, c - r * 0.2f, c - r * 0.98f, r * 0.4f, r * 0.3f, "N", {0.2f, 0.1f, 0.05f, 1});
    img.FillEllipse(c, c, r * 0.07f, r * 0.07f, Brass(0.8f));
}

void WindRose(TextureImage& img) {
    float w = static_cast<float>(img.Width()), c = w / 2, r = w * 0.46f;
    img.FillEllipse(c, c, r * 0.55f, r * 0.55f, Brass(0.5f));
    for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4, len = r * (k % 2 == 0 ? 1.0f : 0.65f), half = r * 0.16f;
        PointF tip{c + std::sin(a) * len, c - std::cos(a) * len};
        img.FillPolygon({tip, {c + std::sin(a - kPi / 2) * half, c - std::cos(a - kPi / 2) * half}, {c, c}}, Brass(0.9f));
        img.FillPolygon({tip, {c + std::sin(a + kPi / 2) * half, c - std::cos(a + kPi / 2) * half}, {c, c}}, Brass(0.25f));
    }
    img.FillEllipse(c, c, r * 0.12f, r * 0.12f, {0.4f, 0.1f, 0.05f, 1});
}

void SliderTrack(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    FillRounded(img, {2, h * 0.35f, w - 2, h * 0.65f}, h * 0.15f, [&](float x, float y, float depth) {
        return depth < 1.5f ? Brass(0.5f) : Scaled(WoodGrain(n, x * 2, y * 2, 0.5f), 0.8f);
    });
    for (int k = 0; k <= 10; ++k) {
        float x = w * (15 + 178 * k / 10.0f) / 208;  // the thumb's travel over the track
        img.Line({x, h * 0.15f}, {x, h * 0.3f}, 1.5f, {0.35f, 0.22f, 0.1f, 1});
    }
}

void Panel(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    // Design rectangle 1024 x 138 mapped onto the picture; the flags below it show through the
    // windows at x 188-316 and 714-842, y 630-677.
    auto X = [&](float design) { return design * w / 1024; };
    auto Y = [&](float design) { return (design - 630) * h / 138; };
    img.Shade([&](float x, float y) {
        Rgba c = Planking(n, x, y, h / 5, w / 3, 0.1f);
        if (y < h * 0.06f) c = Brass(0.5f + 0.4f * (1 - y / (h * 0.06f)));
        return c;
    });
    for (float left : {188.0f, 714.0f}) {
        Box window{X(left) + 4, 0, X(left + 128) - 4, Y(677) - 2};
        for (int y = static_cast<int>(window.y0); y < static_cast<int>(window.y1); ++y)
            for (int x = static_cast<int>(window.x0); x < static_cast<int>(window.x1); ++x) img.At(x, y).a = 0;
        img.Line({window.x0, window.y1}, {window.x1, window.y1}, 3, Brass(0.7f));
        img.Line({window.x0, 0}, {window.x0, window.y1}, 3, Brass(0.7f));
        img.Line({window.x1, 0}, {window.x1, window.y1}, 3, Brass(0.7f));
    }
    // The compass well, under the turning dial (design 36-164 across, centred on 100, 715).
    img.FillEllipse(X(100), Y(715), X(66), 66 * h / 138, {0.12f, 0.08f, 0.04f, 1});
    img.StrokeEllipse(X(100), Y(715), X(66), 66 * h / 138, 3, Brass(0.6f));
    // Plates under the texts the panel prints, each tall enough for its line: the two names (tops at
    // 642, centred on 320 and 700), the ship counts (tops at 660, on 467 and 556) and the nation
    // names (centred on 232 and 794 at 686). The player's texts are blue and the nation names green:
    // they lie on pale cream. The opponent's are pure red, which cannot reach 4.5:1 against anything
    // light, so theirs lie on near black. The name plates hold the widest name the name screen takes
    // (about 180 across) and cover the flags' windows where they overlap them: a name on a flag
    // would vanish in a stripe or cross of its own colour.
    const Rgba cream{0.97f, 0.95f, 0.88f, 1}, ebony{0.05f, 0.04f, 0.03f, 1};
    auto plate = [&](float cx, float cy, float halfW, float halfH, Rgba face) {
        FillRounded(img, {X(cx - halfW), Y(cy - halfH), X(cx + halfW), Y(cy + halfH)}, 5, [&](float x, float y, float depth) {
            return depth < 1.5f ? Brass(0.5f) : Scaled(face, 1 + 0.04f * (n.Value(x * 0.3f, y * 0.3f) - 0.5f));
        });
    };
    plate(320, 652, 98, 14, cream);
    plate(700, 652, 98, 14, ebony);
    plate(467, 670, 18, 12, cream);
    plate(556, 670, 18, 12, ebony);
    plate(232, 686, 60, 11, cream);
    plate(794, 686, 60, 11, cream);
    // The slot the sand runs down (896-900 across, 716-738 down).
    img.FillRect(X(892), Y(712), X(904), Y(742), Brass(0.5f));
    img.FillRect(X(895), Y(715), X(901), Y(739), {0.08f, 0.05f, 0.02f, 1});
}

void Sand(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        float grain = n.Fractal(x / w, y / h, 4, 16, 3, 0.6f, true);
        float k = 0.75f + 0.3f * grain;
        return Rgba{0.93f * k, 0.80f * k, 0.52f * k, 1};
    });
}

void Chart(TextureImage& img, const TextureNoise& n) {
    ParchmentSheet(img, n, 1);
    Frame(img, n, {0.4f, 0.25f, 0.1f, 1}, 0.028f);
    // The game outlines every untouched cell itself, a little smaller than the cell pitch at most
    // screen sizes: lines drawn here would stand beside them as a second grid.
    // A plain face: the chart is drawn at three quarters of its size at 800 x 600, where the serifs'
    // thin strokes would fade.
    static const FontFace f("DejaVuSans-Bold.ttf", 14);
    const char* titles[2] = {"Own fleet", "Enemy"};
    for (int side = 0; side < 2; ++side) {
        float ox = side ? 193.0f : 30.0f, oy = 45;
        img.FillRect(ox, oy, ox + 150, oy + 150, {0.62f, 0.78f, 0.82f, 1});
        f.DrawCentred(img, ox, 21, 150, 20, titles[side], {0.16f, 0.09f, 0.03f, 1});
    }
}

void MapMark(TextureImage& img, int kind) {
    float w = static_cast<float>(img.Width());
    switch (kind) {
    case 0:  // a dark dot in a white ring: a white dot alone vanishes on the chart's pale water
        img.FillEllipse(w / 2, w / 2, w * 0.32f, w * 0.32f, {0.98f, 0.98f, 1, 1});
        img.FillEllipse(w / 2, w / 2, w * 0.2f, w * 0.2f, {0.08f, 0.16f, 0.35f, 1});
        break;
    case 1:
        img.Line({3, 3}, {w - 3, w - 3}, 2.5f, {0.85f, 0.05f, 0.05f, 1});
        img.Line({w - 3, 3}, {3, w - 3}, 2.5f, {0.85f, 0.05f, 0.05f, 1});
        break;
    case 2: img.FillRect(1, 1, w - 1, w - 1, {0.25f, 0.2f, 0.15f, 0.9f}); break;
    default:
        img.FillRect(0, 0, w, w, {1, 0.9f, 0.1f, 1});
        img.FillRect(2, 2, w - 2, w - 2, {0, 0, 0, 0});
        for (int y = 2; y < img.Height() - 2; ++y)
            for (int x = 2; x < img.Width() - 2; ++x) img.At(x, y) = {1, 0.9f, 0.1f, 0.15f};
        break;
    }
}

// A dark well in a brass rim for the white letters typed into the name field.
void DarkCapBar(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    FillRounded(img, Inset({0, 0, w, h}, 1, 1), h * 0.3f, [&](float x, float y, float depth) {
        if (depth < 2.5f) return Brass(0.5f - 0.3f * y / h);
        float grain = n.Fractal(x * 2 / w, y * 3 / h, 6, 2, 3);
        return Rgba{0.16f + 0.03f * grain, 0.1f + 0.02f * grain, 0.05f, 1};
    });
}

// The wheel's needle, turned about the middle of its picture (the pivot): the hub sits there and
// the tip stops short of the buttons, which the needle is drawn over.
void Pointer(TextureImage& img, const TextureNoise& n, bool shadow) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    std::vector<PointF> shape = {{w / 2, h * 0.05f}, {w * 0.66f, h * 0.265f}, {w * 0.6f, h * 0.427f},
                                 {w * 0.78f, h * 0.5f}, {w / 2, h * 0.588f}, {w * 0.22f, h * 0.5f},
                                 {w * 0.4f, h * 0.427f}, {w * 0.34f, h * 0.265f}};
    if (shadow) {
        img.FillPolygon(shape, {0, 0, 0, 0.45f});
        return;
    }
    img.FillPolygon(shape, Brass(0.45f));
    TextureImage wood(img.Width(), img.Height());
    wood.Shade([&](float x, float y) { return WoodGrain(n, y, x * 3, 0.35f); });
    std::vector<PointF> inner;
    for (const PointF& p : shape) inner.push_back({w / 2 + (p.x - w / 2) * 0.7f, h * 0.317f + (p.y - h * 0.317f) * 0.9f});
    TextureImage mask(img.Width(), img.Height());
    mask.FillPolygon(inner, {1, 1, 1, 1});
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) img.Blend(x, y, wood.At(x, y), mask.At(x, y).a);
    img.FillEllipse(w / 2, h * 0.5f, w * 0.12f, w * 0.12f, Brass(0.9f));
}

void Glow(TextureImage& img) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        float u = x / w - 0.5f, v = y / h - 0.5f;
        float a = Clamp01(1 - std::sqrt(u * u + v * v) * 2);
        return Rgba{1, 0.9f, 0.6f, a * a * 0.8f};
    });
}

void FlagPicture(TextureImage& img, int nation) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    PaintFlag(img, 2, 2, w - 4, h - 4, nation);
    // Shading of a cloth in the wind, and a thin dark hem.
    img.Modify([&](const Rgba& c, float x, float) { return Scaled(c, 0.9f + 0.12f * std::sin(x / w * 9)); });
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (x < 2 || y < 2 || x >= img.Width() - 2 || y >= img.Height() - 2) img.At(x, y) = {0.2f, 0.15f, 0.1f, 1};
}

std::map<std::string, Painter> Painters() {
    std::map<std::string, Painter> p;
    auto caption = [](const char* text) { return [text](TextureImage& i, const TextureNoise& n) { CaptionButton(i, n, text); }; };
    // Plates narrower than their pictures: turned onto the wheel, neighbours would cover each other.
    // The two narrowest pictures, at the wheel's ends, have room to spare beyond their plates.
    auto wheel = [](const char* text, float margin = 0.2f) {
        return [text, margin](TextureImage& i, const TextureNoise& n) { CaptionButton(i, n, text, margin); };
    };
    p["menu\\1_Galley70x75.dds"] = [](TextureImage& i, const TextureNoise& n) { ShipIcon(i, n, 4); };
    p["menu\\1_Galleon.dds"] = [](TextureImage& i, const TextureNoise& n) { ShipIcon(i, n, 3); };
    p["menu\\1_Carrack.dds"] = [](TextureImage& i, const TextureNoise& n) { ShipIcon(i, n, 2); };
    p["menu\\1_Yahta.dds"] = [](TextureImage& i, const TextureNoise& n) { ShipIcon(i, n, 1); };
    p["menu\\About165x256.dds"] = wheel("About");
    p["menu\\Rules.155x256.dds"] = wheel("Rules");
    p["menu\\exit.dds"] = wheel("Exit", 0.1f);
    p["menu\\NewGame.dds"] = wheel("New game");
    p["menu\\Resume.dds"] = wheel("Resume", 0.1f);
    p["menu\\Options.dds"] = wheel("Options");
    p["menu\\High Scores.dds"] = wheel("High scores");
    p["menu\\GameMenu_menu_button.dds"] = caption("Menu");
    p["menu\\GameMenu_help_button.dds"] = caption("Rules");
    p["menu\\GameMenu_fleet_button.dds"] = caption("Fleet");
    p["menu\\GameMenu_map_button.dds"] = caption("Map");
    p["menu\\GameMenu_mapclose_button.dds"] = [](TextureImage& i, const TextureNoise& n) { CaptionButton(i, n, "x"); };
    p["menu\\GameMenu_topview_button.dds"] = [](TextureImage& i, const TextureNoise& n) { RoundButton(i, n, 0); };
    p["menu\\GameMenu_sideview_button.dds"] = [](TextureImage& i, const TextureNoise& n) { RoundButton(i, n, 1); };
    p["Menu\\combo_button_left.dds"] = [](TextureImage& i, const TextureNoise& n) { ArrowButton(i, n, 0); };
    p["Menu\\combo_button_right.dds"] = [](TextureImage& i, const TextureNoise& n) { ArrowButton(i, n, 1); };
    p["menu\\up_button.dds"] = [](TextureImage& i, const TextureNoise& n) { ArrowButton(i, n, 2); };
    p["menu\\down_button.dds"] = [](TextureImage& i, const TextureNoise& n) { ArrowButton(i, n, 3); };
    p["menu\\radiobuttons.dds"] = RadioSkin;
    p["menu\\bg.dds"] = [](TextureImage& i, const TextureNoise& n) { Frame(i, n, {0.35f, 0.2f, 0.08f, 1}, 0.24f); };
    p["menu\\paper.dds"] = [](TextureImage& i, const TextureNoise& n) { LightParchmentSheet(i, n); };
    p["menu\\under_ship_bg.dds"] = [](TextureImage& i, const TextureNoise& n) { Frame(i, n, {0.35f, 0.2f, 0.08f, 1}, 0.22f); };
    p["menu\\under_ship_bg_blue.dds"] = [](TextureImage& i, const TextureNoise& n) { Frame(i, n, {0.1f, 0.25f, 0.7f, 1}, 0.22f); };
    p["menu\\under_ship_bg_red.dds"] = [](TextureImage& i, const TextureNoise& n) { Frame(i, n, {0.75f, 0.1f, 0.08f, 1}, 0.22f); };
    p["menu\\under_ship_filling.dds"] = [](TextureImage& i, const TextureNoise& n) { ParchmentSheet(i, n, 0.9f); };
    p["menu\\under_ship_filling2.dds"] = [](TextureImage& i, const TextureNoise&) { Fill(i, {0.1f, 0.22f, 0.35f, 0.75f}); };
    p["menu\\wind-list.dds"] = [](TextureImage& i, const TextureNoise&) { ThinBorder(i, {0.35f, 0.2f, 0.08f, 1}, 2); };
    // Dark under the list's white, yellow and cyan rows.
    p["menu\\bg_for_list.dds"] = [](TextureImage& i, const TextureNoise&) { Fill(i, {0.16f, 0.11f, 0.07f, 0.92f}); };
    p["menu\\bg_for_scroller.dds"] = [](TextureImage& i, const TextureNoise&) { ThinBorder(i, {0.55f, 0.42f, 0.15f, 1}, 1.5f); };
    p["menu\\bg_for_scroller_center.dds"] = [](TextureImage& i, const TextureNoise&) { Fill(i, {0.45f, 0.3f, 0.15f, 0.8f}); };
    p["menu\\Combo_box.dds"] = [](TextureImage& i, const TextureNoise& n) { CapBar(i, n, false); };
    p["menu\\edit_bg.dds"] = DarkCapBar;
    p["menu\\Next-Back.dds"] = [](TextureImage& i, const TextureNoise& n) { CapBar(i, n, false); };
    p["menu\\flag-box.256x45dds.dds"] = [](TextureImage& i, const TextureNoise& n) { CapBar(i, n, true); };
    p["menu\\element-scroller.dds"] = SliderTrack;
    p["menu\\windRose.dds"] = [](TextureImage& i, const TextureNoise&) { WindRose(i); };
    p["menu\\GameMenu.dds"] = Panel;
    p["Menu\\GameMenu_sand.dds"] = Sand;
    p["menu\\GameMenu_compassarrow.dds"] = [](TextureImage& i, const TextureNoise&) { Compass(i, false); };
    p["menu\\GameMenu_compassglass.dds"] = [](TextureImage& i, const TextureNoise&) { Compass(i, true); };
    p["menu\\GameMenu_map.dds"] = Chart;
    p["menu\\GameMenu_map_miss.dds"] = [](TextureImage& i, const TextureNoise&) { MapMark(i, 0); };
    p["menu\\GameMenu_map_striked.dds"] = [](TextureImage& i, const TextureNoise&) { MapMark(i, 1); };
    p["menu\\GameMenu_map_ship.dds"] = [](TextureImage& i, const TextureNoise&) { MapMark(i, 2); };
    p["menu\\GameMenu_map_select.dds"] = [](TextureImage& i, const TextureNoise&) { MapMark(i, 3); };
    p["menu\\PointShad560x128.dds"] = [](TextureImage& i, const TextureNoise& n) { Pointer(i, n, true); };
    p["menu\\Pointer560x128.dds"] = [](TextureImage& i, const TextureNoise& n) { Pointer(i, n, false); };
    p["menu\\Pointer-light100x100.dds"] = [](TextureImage& i, const TextureNoise&) { Glow(i); };
    p["CyrsSeawrath-1.dds"] = [](TextureImage& i, const TextureNoise&) {
        float w = static_cast<float>(i.Width());
        i.FillPolygon({{1, 1}, {w * 0.9f, w * 0.45f}, {w * 0.5f, w * 0.5f}, {w * 0.45f, w * 0.9f}}, {0.2f, 0.1f, 0.02f, 1});
        i.FillPolygon({{3, 3}, {w * 0.8f, w * 0.45f}, {w * 0.48f, w * 0.48f}, {w * 0.45f, w * 0.8f}}, Brass(0.8f));
    };
    p["CyrsSeawrath-2.dds"] = [](TextureImage& i, const TextureNoise&) {
        float w = static_cast<float>(i.Width());
        i.FillPolygon({{1, 1}, {w * 0.9f, w * 0.45f}, {w * 0.5f, w * 0.5f}, {w * 0.45f, w * 0.9f}}, {0.05f, 0.05f, 0.05f, 1});
        i.FillPolygon({{3, 3}, {w * 0.8f, w * 0.45f}, {w * 0.48f, w * 0.48f}, {w * 0.45f, w * 0.8f}}, {0.85f, 0.1f, 0.08f, 1});
        i.StrokeEllipse(w * 0.72f, w * 0.72f, w * 0.2f, w * 0.2f, 2, {0.85f, 0.1f, 0.08f, 1});
    };
    const char* gameFlags[5] = {"spain", "portugal", "holland", "england", "france"};
    const char* menuFlags[6] = {"Spain", "Portugal", "Holland", "England", "France", "None"};
    for (int k = 0; k < 6; ++k) {
        if (k < 5) p[std::string("Menu\\GameMenu_flag_") + gameFlags[k] + ".dds"] = [k](TextureImage& i, const TextureNoise&) { FlagPicture(i, k); };
        p[std::string("menu\\flags\\Fl-") + menuFlags[k] + ".dds"] = [k](TextureImage& i, const TextureNoise&) { FlagPicture(i, k); };
    }
    return p;
}

}  // namespace

bool PaintGuiPicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out) {
    static const std::map<std::string, Painter> painters = Painters();
    return PaintFromTable(painters, file, width, height, seed, out);
}

}  // namespace resgen

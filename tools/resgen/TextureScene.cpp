// The scene's pictures: particles (smoke, fire, drops, glitter), the sky and its reflection, the
// sea's wave layers, land, castle, the gull, and the field's grid and cell marks.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// A soft puff: radial falloff broken up by noise, fading to nothing at the square's edge.
void Smoke(TextureImage& img, const TextureNoise& n, Rgba light, Rgba dark) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / w;
        float dx = u - 0.5f, dy = v - 0.5f;
        float r = std::sqrt(dx * dx + dy * dy) * 2;
        float billow = n.Fractal(u, v, 4, 4, 5);
        float a = Clamp01(1 - r * (0.75f + 0.45f * billow));
        a = std::sqrt(a) * (0.55f + 0.6f * billow);
        Rgba c = Mix(dark, light, Clamp01(0.35f + 0.8f * billow - 0.3f * dy));
        c.a = Clamp01(a * 1.3f);
        return c;
    });
}

// The sky cylinder shows its picture from the lower rim up to vTop (the picture keeps its
// proportions round the wall of radius 300, from y -1 to 150); rows above it are never drawn.
float SkyTopV(int width, int height) { return 1 - 151.0f * width / (1884.96f * height); }

void Sky(TextureImage& img, const TextureNoise& n, bool reflection) {
    int w = img.Width(), h = img.Height();
    const float top = SkyTopV(w, h);
    const Rgba zenith{0.18f, 0.36f, 0.72f, 1}, high{0.36f, 0.58f, 0.86f, 1}, horizon{0.80f, 0.87f, 0.92f, 1};
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;  // v 1 at the lower rim, the horizon
        Rgba c = v < 0.6f ? Mix(zenith, high, v / 0.6f) : Mix(high, horizon, SmoothStep(0.6f, 1.0f, v));
        // Clouds, periodic around the cylinder, thickest just above the horizon band.
        float cloud = n.Fractal(u, v, 6, 3, 6, 0.55f, true);
        float band = SmoothStep(0.55f, 0.75f, v) * (1 - SmoothStep(0.9f, 0.98f, v));
        float amount = SmoothStep(0.48f, 0.7f, cloud) * (0.3f + 0.7f * band);
        Rgba cloudColour = Mix({1, 1, 1, 1}, {0.72f, 0.74f, 0.8f, 1}, Clamp01((cloud - 0.55f) * 2.5f));
        c = Mix(c, cloudColour, amount);
        c = Mix(c, horizon, SmoothStep(0.93f, 1.0f, v) * 0.6f);  // haze on the sea line
        if (!reflection) return c;
        // The sea shows this through waves: the picture is broken into narrow upright streaks
        // (a wavy sea stretches what it mirrors), which the sea's shifted layers set moving.
        float streak = n.Fractal(u, v * 0.25f, 192, 2, 2, 0.5f, true);
        c = Scaled(c, 0.7f + 0.6f * streak);
        // The alpha weighs the sky against the sea's own blue beneath. It fades out towards the
        // upper rim: the near sea mirrors the open top of the cylinder, where no sky is drawn,
        // and a reflection stopping at full strength would end on a hard line.
        float fade = SmoothStep(top, top + 0.12f, v);
        c.a = fade * (0.5f + 0.35f * amount) * (0.7f + 0.6f * streak);
        return c;
    });
}

// Only the alpha of the sea layers counts: a wave mask that tiles. It has to swing from nothing
// to nearly full, in crests narrower than the troughs, or the shifted copy of the reflection it
// lets through blends evenly and the water looks still.
void SeaLayer(TextureImage& img, const TextureNoise& n, int cells, float sharp) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / w;
        float f = n.Fractal(u, v, cells, 2 * cells, 5, 0.5f, true);
        float ridge = 1 - std::fabs(2 * f - 1);
        float a = SmoothStep(0.35f, 0.95f, std::pow(ridge, sharp) * 1.6f);
        Rgba c = Mix({0.05f, 0.25f, 0.38f, 1}, {0.55f, 0.75f, 0.82f, 1}, a);
        c.a = 0.02f + 0.96f * a;
        return c;
    });
}

void Land(TextureImage& img, const TextureNoise& n) {
    int w = img.Width(), h = img.Height();
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;  // v 0 the heights, v 1 the shore; u wraps
        float f = n.Fractal(u, v, 8, 8, 6, 0.55f, true);
        float g = n.Fractal(u + 0.3f, v, 32, 32, 3, 0.5f, true);
        Rgba rock = Mix({0.42f, 0.40f, 0.36f, 1}, {0.62f, 0.60f, 0.55f, 1}, g);
        Rgba grass = Mix({0.22f, 0.36f, 0.14f, 1}, {0.40f, 0.52f, 0.22f, 1}, g);
        Rgba sand = Mix({0.78f, 0.70f, 0.50f, 1}, {0.90f, 0.84f, 0.64f, 1}, g);
        float toRock = SmoothStep(0.45f, 0.2f, v + 0.15f * (f - 0.5f));
        float toSand = SmoothStep(0.78f, 0.9f, v + 0.1f * (f - 0.5f));
        Rgba c = Mix(Mix(grass, rock, toRock), sand, toSand);
        return Scaled(c, 0.85f + 0.3f * (f - 0.5f));
    });
}

// Four bands of stone from sunlit (top) to shadowed (bottom), a quarter of the height each: the
// castle's faces pick theirs by how they turn to the light (its mesh says which).
void Castle(TextureImage& img, const TextureNoise& n) {
    int w = img.Width(), h = img.Height();
    float block = w / 8.0f;
    const float light[4] = {1.0f, 0.82f, 0.64f, 0.46f};
    img.Shade([&](float x, float y) {
        const int band = std::clamp(static_cast<int>(4 * y / h), 0, 3);
        Rgba c = Stonework(n, x, y, block, block / 4, 8, 32);
        c = Mix(c, {0.66f, 0.6f, 0.5f, 1}, 0.35f);  // a warm sandstone, like the shore below
        float moss = n.Fractal(x / w, y / h, 4, 4, 4, 0.5f, true);
        c = Mix(c, {0.35f, 0.40f, 0.25f, 1}, SmoothStep(0.6f, 0.8f, moss) * 0.4f);
        return Scaled(c, light[band]);
    });
}

void Gull(TextureImage& img, const TextureNoise& n) {
    int w = img.Width(), h = img.Height();
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;  // body at u < 0.12; wings root (0.15) to tip (1), leading edge v 0
        float speck = 0.04f * n.Value(x * 0.5f, y * 0.5f);
        if (u < 0.14f) return Rgba{0.97f - speck, 0.97f - speck, 0.96f - speck, 1};
        Rgba wing{0.68f - speck, 0.70f - speck, 0.74f - speck, 1};
        if (v > 0.75f) wing = Mix(wing, {0.92f, 0.92f, 0.92f, 1}, (v - 0.75f) * 3);  // pale trailing edge
        if (u > 0.82f) wing = Mix(wing, {0.1f, 0.1f, 0.12f, 1}, SmoothStep(0.82f, 0.88f, u));  // black tips
        return wing;
    });
}

// Flame in the triangle with its apex at (0.5, 0) and base on v = 1; black is nothing (additive).
void Fire(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / w;
        float halfWidth = 0.5f * v;  // the triangle's half-width at this height
        float flicker = n.Fractal(u, v, 4, 4, 4);
        float across = halfWidth > 0 ? std::fabs(u - 0.5f) / halfWidth : 2;
        float body = Clamp01(1 - across * (0.8f + 0.5f * flicker)) * SmoothStep(0.05f, 0.5f, v * (0.7f + 0.6f * flicker));
        float core = body * body;
        Rgba c{Clamp01(body * 1.6f), Clamp01(core * 1.3f), Clamp01(core * core * 0.8f), 1};
        c.a = Clamp01(body * 1.4f);
        return c;
    });
}

// A drop is drawn 0.2 units wide at a fifth of full opacity: the picture fills its square with a
// bright bead and a soft rim, so that a few hundred of them read as spray.
void Drop(TextureImage& img) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float u = x / w - 0.5f, v = y / w - 0.5f;
        float r = std::sqrt(u * u + v * v) * 2;
        float a = SmoothStep(1.0f, 0.6f, r);
        float shine = Clamp01(1 - std::hypot(u + 0.12f, v + 0.12f) * 5);
        Rgba c = Mix({0.82f, 0.9f, 0.96f, 1}, {1, 1, 1, 1}, Clamp01(shine + 0.5f * (1 - r)));
        c.a = a;
        return c;
    });
}

// The quad is 1 x 0.25 units, a few pixels on screen: a full streak with a hot core, so that it
// flashes as a point of light instead of a faint smudge.
void Glitter(TextureImage& img) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        float u = std::fabs(x / w - 0.5f) * 2, v = std::fabs(y / h - 0.5f) * 2;
        float body = SmoothStep(1.0f, 0.45f, u) * SmoothStep(1.0f, 0.35f, v);
        float core = SmoothStep(0.6f, 0.0f, u) * SmoothStep(0.6f, 0.0f, v);
        return Rgba{1, 0.97f, 0.86f + 0.14f * core, Clamp01(body * 0.8f + core * 0.4f)};
    });
}

void FieldGrid(TextureImage& img, Rgba line) {
    float w = static_cast<float>(img.Width());
    float cell = w / 10;
    img.Shade([&](float x, float y) {
        float dx = std::fmod(x, cell), dy = std::fmod(y, cell);
        float d = std::min({dx, cell - dx, dy, cell - dy});
        float edge = std::min({x, w - x, y, w - y});
        float a = Clamp01(1.6f - d) * 0.9f;
        if (edge < 3) a = 1;
        Rgba c = line;
        c.a = std::max(a, 0.12f);  // a faint wash over the cells
        return c;
    });
}

void SelectMark(TextureImage& img) {
    float w = static_cast<float>(img.Width());
    Rgba c{0.85f, 1, 0.6f, 1};
    float m = w * 0.08f, len = w * 0.32f, t = w * 0.07f;
    for (float sx : {0.0f, 1.0f})
        for (float sy : {0.0f, 1.0f}) {
            float x = sx ? w - m : m, y = sy ? w - m : m;
            float dx = sx ? -1 : 1, dy = sy ? -1 : 1;
            img.Line({x, y}, {x + dx * len, y}, t, c);
            img.Line({x, y}, {x, y + dy * len}, t, c);
        }
    img.StrokeEllipse(w / 2, w / 2, w * 0.14f, w * 0.14f, t * 0.6f, {c.r, c.g, c.b, 0.8f});
}

void HitMark(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width());
    img.Shade([&](float x, float y) {
        float u = x / w - 0.5f, v = y / w - 0.5f;
        float ang = std::atan2(v, u);
        float r = std::sqrt(u * u + v * v) * 2;
        float spikes = 0.55f + 0.3f * std::pow(std::fabs(std::sin(ang * 4 + 0.3f)), 3.0f) + 0.1f * n.Value(ang * 3 + 10, 0);
        float a = Clamp01((spikes - r) * 6);
        Rgba c = Mix({0.95f, 0.85f, 0.2f, 1}, {0.8f, 0.1f, 0.05f, 1}, Clamp01(r / spikes));
        c.a = a;
        return c;
    });
    img.Line({w * 0.25f, w * 0.25f}, {w * 0.75f, w * 0.75f}, w * 0.08f, {0.3f, 0.02f, 0.02f, 0.9f});
    img.Line({w * 0.75f, w * 0.25f}, {w * 0.25f, w * 0.75f}, w * 0.08f, {0.3f, 0.02f, 0.02f, 0.9f});
}

void MissMark(TextureImage& img) {
    float w = static_cast<float>(img.Width());
    for (int i = 0; i < 3; ++i) {
        float r = w * (0.14f + 0.12f * i);
        img.StrokeEllipse(w / 2, w / 2, r, r, w * 0.05f, {0.85f, 0.95f, 1, 0.9f - 0.25f * i});
    }
    img.FillEllipse(w / 2, w / 2, w * 0.07f, w * 0.07f, {1, 1, 1, 1});
}

}  // namespace

bool PaintScenePicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out) {
    static const std::map<std::string, Painter> painters = {
        {"smoke.dds", [](TextureImage& i, const TextureNoise& n) { Smoke(i, n, {0.92f, 0.92f, 0.9f, 1}, {0.45f, 0.45f, 0.46f, 1}); }},
        {"smoke-2.dds", [](TextureImage& i, const TextureNoise& n) { Smoke(i, n, {0.85f, 0.8f, 0.72f, 1}, {0.3f, 0.28f, 0.26f, 1}); }},
        {"drop.dds", [](TextureImage& i, const TextureNoise&) { Drop(i); }},
        {"sky.jpg", [](TextureImage& i, const TextureNoise& n) { Sky(i, n, false); }},
        {"sky-reflex.dds", [](TextureImage& i, const TextureNoise& n) { Sky(i, n, true); }},
        {"alpha001.dds", [](TextureImage& i, const TextureNoise& n) { SeaLayer(i, n, 4, 3); }},
        {"alpha002.dds", [](TextureImage& i, const TextureNoise& n) { SeaLayer(i, TextureNoise(n.Hash(5, 9) * 1e6f), 6, 5); }},
        {"land.jpg", Land},
        {"castle.jpg", Castle},
        {"gull.jpg", Gull},
        {"glitter.dds", [](TextureImage& i, const TextureNoise&) { Glitter(i); }},
        {"fire2.dds", Fire},
        {"field-green.dds", [](TextureImage& i, const TextureNoise&) { FieldGrid(i, {0.35f, 1, 0.45f, 1}); }},
        {"field-red.dds", [](TextureImage& i, const TextureNoise&) { FieldGrid(i, {1, 0.3f, 0.25f, 1}); }},
        {"select.dds", [](TextureImage& i, const TextureNoise&) { SelectMark(i); }},
        {"defeat.dds", HitMark},
        {"miss.dds", [](TextureImage& i, const TextureNoise&) { MissMark(i); }},
    };
    return PaintFromTable(painters, file, width, height, seed, out);
}

}  // namespace resgen

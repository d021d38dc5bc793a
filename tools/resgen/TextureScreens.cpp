// Full-screen pictures (loading, menu background, the two end screens, the final picture), the
// placement chart and the pictures that carry text: the About page and the two pages of rules.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/resgen/FontFace.h"
#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {
namespace {

// Paints whole pictures by name: sea scenes with ships and titles, the lettered chart, and pages
// that hold nothing but text. PaintScreenPicture is the way in; it seeds one noise field, sizes
// the output and hands both to Screen, PlayField or TextPage. Each painter works from back to
// front, since a later shape covers an earlier one: the background is shaded first, then come the
// solid shapes, then the lettering. Positions are mostly fractions of the picture's width and
// height, so a scene keeps its composition at another size. y grows downwards throughout, so a
// height above the sea is subtracted.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// The palette of one scene. Screen fills it by position, so the order of the fields matters. The
// horizon colour serves both the lowest sky and the farthest water, which hides the seam between
// them.
struct Mood {
    Rgba zenith, horizon, sea, deep;
    // Lowers the noise level at which cloud begins: 0.3 starts it at 0.56, 1 already at 0.42.
    float cloudiness;
};

// Sky, clouds and sea with the horizon at horizonY (fraction of the height).
void Seascape(TextureImage& img, const TextureNoise& n, const Mood& m, float horizonY) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    img.Shade([&](float x, float y) {
        float u = x / w, v = y / h;
        if (v < horizonY) {
            float t = v / horizonY;
            // Squaring t keeps the zenith colour dominant high up: halfway down the sky only a
            // quarter of the horizon colour is mixed in.
            Rgba c = Mix(m.zenith, m.horizon, t * t);
            float cloud = n.Fractal(u * 1.6f, v * 3, 6, 4, 6, 0.55f, false);
            // Clouds are at 40% strength at the top of the picture and reach full strength at the
            // horizon.
            float amount = SmoothStep(0.62f - 0.2f * m.cloudiness, 0.85f, cloud) * (0.4f + 0.6f * t);
            return Mix(c, Mix({1, 1, 1, 1}, m.horizon, 0.3f), amount);
        }
        // Runs from 0 at the horizon to 1 at the bottom edge, so horizonY must stay strictly
        // between 0 and 1 for both this division and the one for the sky.
        float t = (v - horizonY) / (1 - horizonY);
        // The horizon colour fades into the sea colour within the first 8% of the water, like
        // haze.
        Rgba c = Mix(m.horizon, m.sea, SmoothStep(0, 0.08f, t));
        c = Mix(c, m.deep, t);
        // Waves: stretched noise getting coarser towards the viewer.
        float wave = n.Value(u * 40 / (0.2f + t), v * 400 / (0.3f + t));
        // A noise value of 0.5 leaves the colour as it is; 0 darkens it by a tenth and 1 brightens
        // it by a tenth.
        return Scaled(c, 0.9f + 0.2f * wave);
    });
}

// A ship under sail seen from the side, standing on the sea at (x, baseY), scale in pixels.
void ShipSilhouette(TextureImage& img, float x, float baseY, float scale, Rgba hull, Rgba sail) {
    float s = scale;
    // The ship takes up roughly x - 1.05 s to x + 1.5 s and rises 1.6 s above baseY, which is the
    // room a caller has to leave. The stern is on the left, the bow on the right.
    img.FillPolygon({{x - 1.0f * s, baseY - 0.25f * s}, {x + 1.1f * s, baseY - 0.3f * s}, {x + 0.8f * s, baseY},
                     {x - 0.8f * s, baseY}}, hull);
    img.FillPolygon({{x - 1.05f * s, baseY - 0.45f * s}, {x - 0.6f * s, baseY - 0.45f * s}, {x - 0.6f * s, baseY - 0.25f * s},
                     {x - 1.0f * s, baseY - 0.25f * s}}, hull);
    // A painted band with a row of ports along the side.
    img.Line({x - 0.95f * s, baseY - 0.17f * s}, {x + 1.0f * s, baseY - 0.2f * s}, std::max(1.5f, s * 0.05f), {0.75f, 0.6f, 0.2f, 1});
    for (int i = 0; i < 8; ++i) {
        // Each port sits 0.0015 s higher than the one before it, so the row climbs towards the bow
        // with the painted band.
        float px = x + (-0.7f + 0.2f * i) * s, py = baseY - (0.17f + 0.0015f * i) * s;
        img.FillRect(px - s * 0.025f, py - s * 0.02f, px + s * 0.025f, py + s * 0.02f, {0.05f, 0.03f, 0.02f, 1});
    }
    // Offsets of the masts from the middle of the ship, paired by index with the heights below.
    const float masts[3] = {-0.45f, 0.1f, 0.6f};
    const float heights[3] = {1.3f, 1.6f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        float mx = x + masts[i] * s, top = baseY - heights[i] * s;
        // The mast starts at the deck line. The floor of 1.5 pixels takes over below a scale of
        // 50, so that a small ship keeps visible masts.
        img.Line({mx, baseY - 0.25f * s}, {mx, top}, std::max(1.5f, s * 0.03f), hull);
        for (int k = 0; k < 2; ++k) {
            // Sail heights shrink with the mast. On the 1.6 mast the upper sail covers 0.12 s to
            // 0.54 s below the top and the lower one 0.62 s to 1.04 s; on the 1.2 mast these
            // figures are multiplied by 0.75.
            float y0 = top + (0.12f + 0.5f * k) * s * heights[i] / 1.6f, y1 = y0 + 0.42f * s * heights[i] / 1.6f;
            float half = (0.28f + 0.06f * k) * s;
            img.FillPolygon({{mx - half, y0}, {mx + half, y0}, {mx + half * 1.08f, y1}, {mx - half * 1.08f, y1}}, sail);
            // The belly's shadow along the foot and the yard across the head.
            float y2 = y1 - (y1 - y0) * 0.3f;
            img.FillPolygon({{mx - half * 1.05f, y2}, {mx + half * 1.05f, y2}, {mx + half * 1.08f, y1}, {mx - half * 1.08f, y1}},
                            {0, 0, 0, 0.12f});
            img.Line({mx - half * 1.1f, y0}, {mx + half * 1.1f, y0}, std::max(1.0f, s * 0.025f), hull);
        }
    }
    img.FillPolygon({{x + 0.6f * s, baseY - 0.35f * s}, {x + 1.5f * s, baseY - 0.28f * s}, {x + 0.6f * s, baseY - 1.0f * s}}, sail);
}

// A headland at the left with a castle on it, standing on the horizon at baseY.
void Headland(TextureImage& img, const TextureNoise& n, float baseY) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    // The outline begins and ends slightly below baseY, so the foot of the hill overlaps the water
    // and no sky shows between them.
    std::vector<PointF> hill = {{0, baseY + h * 0.01f}};
    for (int i = 0; i <= 40; ++i) {
        float t = i / 40.0f;
        // The slope falls from 0.16 h at the left edge to nothing at 42% of the width, with noise
        // roughening it. Halfway along, 0.5 to the power 1.5 leaves about 0.057 h.
        float top = baseY - h * (0.16f * std::pow(1 - t, 1.5f) + 0.02f * n.Value(t * 12, 3));
        hill.push_back({w * 0.42f * t, top});
    }
    hill.push_back({w * 0.42f, baseY + h * 0.01f});
    img.FillPolygon(hill, {0.24f, 0.30f, 0.18f, 1});
    const Rgba stone{0.52f, 0.48f, 0.42f, 1}, shade{0.38f, 0.35f, 0.31f, 1};
    float ground = baseY - h * 0.135f;
    // The wall reaches 0.07 h below ground because the hill drops away under it: at the wall's
    // right end the slope is only about 0.073 h above baseY, and the wall's foot is at 0.065 h.
    img.FillRect(w * 0.05f, ground - h * 0.06f, w * 0.17f, ground + h * 0.07f, stone);
    for (float x : {0.05f, 0.15f, 0.1f}) {
        // The exact comparison holds because x is a copy of the same literal in the list. The
        // middle tower is the tall one.
        float tall = x == 0.1f ? 0.13f : 0.09f;
        img.FillRect(w * x, ground - h * tall, w * (x + 0.025f), ground, shade);
        // Three teeth of 0.006 w at steps of 0.009 w fill 0.024 of the tower's 0.025 width.
        for (int k = 0; k < 3; ++k)  // crenels
            img.FillRect(w * (x + k * 0.009f), ground - h * (tall + 0.012f), w * (x + k * 0.009f + 0.006f), ground - h * tall, shade);
    }
    // The pole stands on the top of the middle tower, 0.13 h above ground, and the pennant starts
    // at its right edge.
    img.FillRect(w * 0.105f, ground - h * 0.19f, w * 0.107f, ground - h * 0.13f, {0.2f, 0.15f, 0.1f, 1});
    img.FillPolygon({{w * 0.107f, ground - h * 0.19f}, {w * 0.135f, ground - h * 0.18f}, {w * 0.107f, ground - h * 0.17f}},
                    {0.8f, 0.1f, 0.08f, 1});
}

void Title(TextureImage& img, const std::string& text, float y, int size, Rgba colour) {
    FontFace f("DejaVuSerif-Bold.ttf", size);
    float w = static_cast<float>(img.Width());
    // The shadow goes down first, so the coloured text lies over it. Its offset is a fixed 4
    // pixels, whatever the size of the picture.
    f.DrawCentred(img, 4, y + 4, w, size * 1.2f, text, {0, 0, 0, 0.55f});
    f.DrawCentred(img, 0, y, w, size * 1.2f, text, colour);
}

void Screen(TextureImage& img, const TextureNoise& n, const std::string& file) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    const Rgba gold{1, 0.85f, 0.4f, 1};
    if (file == "menu\\splash-losing.jpg") {
        // The ship's waterline at 0.62 h lies below the horizon at 0.55 h, which puts it on the
        // water in front of the skyline.
        Seascape(img, n, {{0.18f, 0.16f, 0.2f, 1}, {0.55f, 0.32f, 0.25f, 1}, {0.2f, 0.2f, 0.24f, 1}, {0.05f, 0.06f, 0.09f, 1}, 1}, 0.55f);
        ShipSilhouette(img, w * 0.5f, h * 0.62f, h * 0.18f, {0.22f, 0.14f, 0.09f, 1}, {0.5f, 0.46f, 0.4f, 1});
        // Smoke rising from the wreck.
        for (int i = 0; i < 14; ++i)
            img.FillEllipse(w * (0.48f + 0.02f * i), h * (0.45f - 0.025f * i), h * (0.03f + 0.006f * i), h * (0.03f + 0.006f * i), {0.15f, 0.14f, 0.14f, 0.35f});
        Title(img, "Defeat", h * 0.1f, static_cast<int>(h * 0.12f), {0.9f, 0.35f, 0.25f, 1});
        return;
    }
    if (file == "menu\\splash-victory.jpg") {
        Seascape(img, n, {{0.2f, 0.45f, 0.85f, 1}, {0.95f, 0.9f, 0.75f, 1}, {0.1f, 0.45f, 0.6f, 1}, {0.03f, 0.2f, 0.35f, 1}, 0.3f}, 0.58f);
        ShipSilhouette(img, w * 0.42f, h * 0.66f, h * 0.22f, {0.3f, 0.18f, 0.08f, 1}, {0.97f, 0.95f, 0.88f, 1});
        Title(img, "Victory", h * 0.1f, static_cast<int>(h * 0.12f), gold);
        return;
    }
    if (file == "FinFull.jpg") {
        Seascape(img, n, {{0.25f, 0.2f, 0.45f, 1}, {1, 0.6f, 0.3f, 1}, {0.45f, 0.3f, 0.3f, 1}, {0.08f, 0.08f, 0.18f, 1}, 0.5f}, 0.6f);
        // Centred exactly on the horizon passed to Seascape, so the two must be changed together.
        img.FillEllipse(w * 0.5f, h * 0.6f, h * 0.1f, h * 0.1f, {1, 0.8f, 0.45f, 0.9f});
        ShipSilhouette(img, w * 0.3f, h * 0.62f, h * 0.1f, {0.05f, 0.04f, 0.06f, 1}, {0.1f, 0.08f, 0.1f, 1});
        Title(img, "Fair winds, Admiral", h * 0.15f, static_cast<int>(h * 0.08f), gold);
        return;
    }
    // The loading picture and the menu background share the rest. A name added to the list in
    // PaintScreenPicture without a branch of its own above would come out as the menu background.
    bool splash = file == "splashfull.jpg";
    Seascape(img, n, {{0.15f, 0.35f, 0.7f, 1}, {0.85f, 0.88f, 0.9f, 1}, {0.12f, 0.38f, 0.5f, 1}, {0.02f, 0.15f, 0.27f, 1}, 0.6f}, 0.62f);
    ShipSilhouette(img, w * 0.25f, h * 0.68f, h * 0.16f, {0.28f, 0.16f, 0.07f, 1}, {0.96f, 0.94f, 0.86f, 1});
    // The base repeats the 0.62 given to Seascape; with another value the land would float above
    // the skyline or sink below it.
    if (!splash) Headland(img, n, h * 0.62f);
    // Smaller and closer to the horizon than the first ship, which makes it look farther away.
    ShipSilhouette(img, w * 0.78f, h * 0.64f, h * 0.09f, {0.3f, 0.2f, 0.1f, 1}, {0.9f, 0.88f, 0.82f, 1});
    Title(img, "Brinewar", h * 0.08f, static_cast<int>(h * 0.14f), gold);
    if (splash) Title(img, "Loading ...", h * 0.85f, static_cast<int>(h * 0.045f), {1, 0.97f, 0.9f, 1});
}

// The placement chart: sea inside the grid area (inset 30, 32, 27, 28 of a 360-pixel field) with
// the rows lettered and the columns numbered in the margin.
void PlayField(TextureImage& img, const TextureNoise& n) {
    float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
    float sx = w / 360, sy = h / 360;
    // At 360 by 360 the grid runs from 30 to 333 across and from 32 to 332 down, so a cell is 30.3
    // by 30 pixels.
    float gx0 = 30 * sx, gy0 = 32 * sy, gx1 = w - 27 * sx, gy1 = h - 28 * sy;
    img.Shade([&](float x, float y) {
        Rgba paper = Parchment(n, x / w, y / h);
        if (x < gx0 || x > gx1 || y < gy0 || y > gy1) return paper;
        float wave = n.Fractal(x / w, y / h, 8, 8, 4);
        return Mix({0.45f, 0.65f, 0.75f, 1}, {0.7f, 0.85f, 0.88f, 1}, wave);
    });
    FontFace f("DejaVuSerif-Bold.ttf", static_cast<int>(13 * sy));
    float cw = (gx1 - gx0) / 10, ch = (gy1 - gy0) / 10;
    for (int i = 0; i < 10; ++i) {
        // At 360 pixels the number's box spans 4 to 30 down, ending 2 pixels above the grid; the
        // letter's box ends 2 pixels to the left of it in the same way.
        f.DrawCentred(img, gx0 + i * cw, 4 * sy, cw, gy0 - 6 * sy, std::to_string(i + 1), {0.3f, 0.18f, 0.06f, 1});
        f.DrawCentred(img, 2 * sx, gy0 + i * ch, gx0 - 4 * sx, ch, std::string(1, static_cast<char>('A' + i)), {0.3f, 0.18f, 0.06f, 1});
    }
}

// Text in the dark ink of the menus on a see-through page, which the dialog's paper shows under.
// A wide page (the rules, shown about 1.75 times as wide as high) sizes its text by its height.
void TextPage(TextureImage& img, const std::string& heading, const std::vector<std::string>& lines) {
    float w = static_cast<float>(img.Width());
    // A 512 by 512 page gives 512, hence a 17-pixel body. A 1024 by 512 page gives 819.2, hence 27
    // pixels, where the width alone would give 34.
    float unit = std::min(w, static_cast<float>(img.Height()) * 1.6f);
    FontFace head("DejaVuSerif-Bold.ttf", static_cast<int>(unit / 17));
    // Even strokes: the pages are drawn smaller than painted at the lower resolutions.
    FontFace body("DejaVuSans.ttf", static_cast<int>(unit / 30));
    const Rgba ink{0.24f, 0.13f, 0.04f, 1};
    head.DrawCentred(img, 0, unit * 0.02f, w, unit * 0.09f, heading, ink);
    float y = unit * 0.17f;
    for (const std::string& line : lines) {
        body.Draw(img, w * 0.05f, y, line, ink);
        // An empty string draws nothing but still moves down a line, which is how callers separate
        // paragraphs. They also break long sentences by hand, because this loop does no wrapping.
        y += body.Ascent() + body.Descent() + 2;
    }
}

}  // namespace

// The name must match exactly, backslash and capitals included. Any other name gives false and an
// empty picture.
bool PaintScreenPicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out) {
    TextureNoise n(PictureSeed(seed, file));
    // TextPage fills no background, so the pixels of this fresh picture are what remains around
    // its letters.
    out = TextureImage(width, height);
    if (file == "splashfull.jpg" || file == "bgmainmenu.jpg" || file == "FinFull.jpg" ||
        file == "menu\\splash-victory.jpg" || file == "menu\\splash-losing.jpg") {
        Screen(out, n, file);
    } else if (file == "menu\\PlayField.jpg") {
        PlayField(out, n);
    } else if (file == "menu\\about.dds") {
        TextPage(out, "About Brinewar", {"A naval battle for one admiral", "against the computer.", "",
                                         "Pictures, ships, sounds and", "music are made by the game's",
                                         "own generator.", "", "Text set in DejaVu."});
    } else if (file == "menu\\rules-1.dds") {
        TextPage(out, "Rules: the fleet", {"Each side hides ten ships on a", "sea of ten by ten cells:",
                                           "one galley of four cells, two", "galleons of three, three",
                                           "carracks of two and four yachts.", "", "Ships lie straight and never",
                                           "touch, not even at a corner.", "Drag them from the dock onto",
                                           "the chart, or let Auto set them."});
    } else if (file == "menu\\rules-2.dds") {
        TextPage(out, "Rules: the battle", {"You fire first: click a cell of", "the enemy's field or the map.",
                                            "A miss hands the guns to the", "enemy; a hit lets you fire again.",
                                            "", "A ship sinks when all its cells", "are hit. Sink all ten to win;",
                                            "the more of your ships afloat,", "the higher your score."});
    } else {
        out = TextureImage();
        return false;
    }
    return true;
}

}  // namespace resgen

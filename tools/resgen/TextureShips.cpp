// The class atlases of the ships, painted to the shared layout: planked hull with a painted rail
// band, gun ports and a dark waterline, deck planks, spar wood, a carved stern, canvas and the
// nation's flag. The burnt picture keeps the layout and chars everything.
#include <algorithm>
#include <cmath>

#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/TextureNoise.h"
#include "tools/resgen/ship_atlas.h"

namespace resgen {
namespace {

// Paints one square picture holding the surfaces of a ship, each in its own rectangle of the
// shared layout. PaintShipAtlas turns the layout's fractions into pixels and lets a painter fill
// each rectangle, with one noise field passed to the painters of wood and canvas. The emblem has
// to follow the sail it is painted on, and the charring comes last because it darkens what is
// already there. A burnt ship takes colour number 5 and no emblem, so its picture does not depend
// on the nation.
struct PixelRect {
    float x0, y0, x1, y1;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
};

// Edges may fall between pixels. The painters cut both ends down to whole pixels, so two
// rectangles that share an edge neither overlap nor leave a gap: an edge at 76.8 ends one at pixel
// 75 and starts the next at 76.
PixelRect ToPixels(const ship_atlas::Rect& r, int side) {
    return {r.u0 * side, r.v0 * side, r.u1 * side, r.v1 * side};
}

void PaintHull(TextureImage& img, const PixelRect& r, int shipClass, int nation, const TextureNoise& n) {
    // Fourteen planks to the height of the side, but never thinner than 3 pixels, so the seams
    // survive in a small atlas.
    float plank = std::max(3.0f, r.H() / 14);
    Rgba band = NationColour(nation);
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            float t = (y + 0.5f - r.y0) / r.H();  // 0 rail .. 1 keel
            Rgba c = Planking(n, x + 0.5f, y + 0.5f, plank, r.W() / 5, 0.15f + 0.25f * t);
            // The paint keeps 30% of the planking beneath it, so the grain shows through. On a
            // side 100 pixels high the bulwark takes the top 14 and the moulding the next 3.
            if (t < 0.14f) c = Mix(c, band, 0.7f);                         // painted bulwark
            else if (t < 0.17f) c = Mix(c, Brass(0.4f), 0.8f);             // gilded moulding
            if (t > 0.62f && t < 0.66f) c = Scaled(c, 0.35f);              // wale
            if (t > 0.78f) c = Mix(c, {0.86f, 0.84f, 0.76f, 1}, 0.55f);    // tallowed bottom
            img.At(x, y) = c;
        }
    // One tier of gun ports per class size, red lids inside.
    int tiers = shipClass >= 2 ? 2 : (shipClass == 1 ? 1 : 0);
    // Class 0 has no ports, class 1 one tier, higher classes two. The tiers are centred at 0.3 and
    // 0.5 of the height, and a port reaches 0.048 either way, so both stay clear of the moulding
    // above and the wale below.
    for (int tier = 0; tier < tiers; ++tier) {
        float cy = r.y0 + r.H() * (0.3f + 0.2f * tier);
        float size = r.H() * 0.08f;
        int ports = 6 + 2 * shipClass;
        for (int i = 0; i < ports; ++i) {
            // The second tier is shifted by a quarter of the spacing, so its ports are not
            // directly under the first. The extra half in the divisor makes room for that shift:
            // with ten ports the last one is centred at 9.75 / 10.5, about 0.93 of the length.
            float cx = r.x0 + r.W() * (i + 0.5f + 0.25f * tier) / (ports + 0.5f);
            // The red rectangle is the larger and must come first; the dark opening then leaves a
            // red rim.
            img.FillRect(cx - size * 0.65f, cy - size * 0.6f, cx + size * 0.65f, cy + size * 0.6f, {0.5f, 0.1f, 0.06f, 1});
            img.FillRect(cx - size * 0.45f, cy - size * 0.4f, cx + size * 0.45f, cy + size * 0.4f, {0.05f, 0.04f, 0.03f, 1});
        }
    }
}

void PaintDeck(TextureImage& img, const PixelRect& r, const TextureNoise& n) {
    float plank = std::max(3.0f, r.H() / 10);
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            // The offset of 500 takes the deck from another part of the noise than the hull, so
            // the two do not repeat each other's grain.
            Rgba c = Planking(n, x + 0.5f, y + 0.5f + 500, plank, r.W() / 3, -0.25f);
            img.At(x, y) = c;
        }
}

void PaintSpar(TextureImage& img, const PixelRect& r, const TextureNoise& n) {
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            // Grain along v: swap the axes of the grain function.
            float across = (x + 0.5f - r.x0) / r.W();
            Rgba c = WoodGrain(n, y + 0.5f + 900, x + 0.5f, 0.05f);
            // Brightness runs from 0.8 at both edges to 1.1 along the middle, which makes the flat
            // strip look round.
            c = Scaled(c, 0.8f + 0.3f * std::sin(3.14159f * across));  // rounded
            img.At(x, y) = c;
        }
}

void PaintTrim(TextureImage& img, const PixelRect& r, int nation, const TextureNoise& n) {
    Rgba base = Scaled(NationColour(nation), 0.8f);
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            Rgba wood = WoodGrain(n, x + 0.5f + 300, y + 0.5f, 0.2f);
            img.At(x, y) = Mix(wood, base, 0.6f);
        }
    // Gilded frame, a row of stern windows and carved scrolls.
    float m = r.W() * 0.06f;
    Rgba gold = Brass(0.7f);
    img.FillRect(r.x0, r.y0, r.x1, r.y0 + m, gold);
    img.FillRect(r.x0, r.y1 - m, r.x1, r.y1, gold);
    // The middle rail separates the windows, which span 0.18 to 0.38 of the height, from the
    // scrolls at 0.65 to 0.85.
    img.FillRect(r.x0, r.y0 + r.H() * 0.5f - m / 2, r.x1, r.y0 + r.H() * 0.5f + m / 2, gold);
    for (int i = 0; i < 4; ++i) {
        float cx = r.x0 + r.W() * (i + 0.5f) / 4, cy = r.y0 + r.H() * 0.28f;
        // Frame, glass and centre bar are laid over each other in this order; each is smaller than
        // the one beneath.
        img.FillRect(cx - r.W() * 0.07f, cy - r.H() * 0.1f, cx + r.W() * 0.07f, cy + r.H() * 0.1f, gold);
        img.FillRect(cx - r.W() * 0.05f, cy - r.H() * 0.08f, cx + r.W() * 0.05f, cy + r.H() * 0.08f, {0.2f, 0.3f, 0.35f, 1});
        img.Line({cx, cy - r.H() * 0.08f}, {cx, cy + r.H() * 0.08f}, 1, gold);
    }
    for (int i = 0; i < 3; ++i) {
        float cx = r.x0 + r.W() * (i + 0.5f) / 3, cy = r.y0 + r.H() * 0.75f;
        img.StrokeEllipse(cx, cy, r.W() * 0.1f, r.H() * 0.1f, 1.5f, gold);
    }
}

void PaintSail(TextureImage& img, const PixelRect& r, const TextureNoise& n) {
    float cloth = std::max(4.0f, r.W() / 12);
    for (int y = static_cast<int>(r.y0); y < static_cast<int>(r.y1); ++y)
        for (int x = static_cast<int>(r.x0); x < static_cast<int>(r.x1); ++x) {
            float t = (y + 0.5f - r.y0) / r.H(), s = (x + 0.5f - r.x0) / r.W();
            Rgba c = Canvas(n, x + 0.5f, y + 0.5f, cloth);
            // Bolt rope round the edge, a reef band near the head, shading towards the foot.
            float edge = std::min(std::min(s, 1 - s), std::min(t, 1 - t)) * r.W();
            if (edge < 1.5f) c = Scaled(c, 0.7f);
            // Darkens the strip between 0.168 and 0.192 of the height. The factors multiply, so
            // where the band meets the edge rope both apply.
            if (std::fabs(t - 0.18f) < 0.012f) c = Scaled(c, 0.82f);
            c = Scaled(c, 1 - 0.1f * t);
            img.At(x, y) = c;
        }
}

// Painted canvas: Portugal's red cross, Spain's ragged saltire, England's cross of St George, in
// faded paint; the others sail on plain canvas.
void PaintSailEmblem(TextureImage& img, const PixelRect& r, int nation) {
    const Rgba paint{0.72f, 0.12f, 0.1f, 0.75f};
    // The arm is 28% of the shorter side, so on a square sail the emblem spans 0.27 to 0.83 of the
    // height and stays below the reef band.
    float cx = (r.x0 + r.x1) / 2, cy = r.y0 + r.H() * 0.55f, arm = std::min(r.W(), r.H()) * 0.28f;
    float width = arm * 0.28f;
    // The numbers follow the ship names in the texture table: 0 Spain, 1 Portugal, 2 Holland, 3
    // England, 4 France, 5 neutral.
    switch (nation) {
    case 0:
        img.Line({cx - arm, cy - arm}, {cx + arm, cy + arm}, width, paint);
        img.Line({cx + arm, cy - arm}, {cx - arm, cy + arm}, width, paint);
        break;
    case 1:
        // Two hourglass shapes, one upright and one lying, narrow at the centre and flaring to
        // 0.45 of the arm at the ends.
        img.FillPolygon({{cx - width / 2, cy}, {cx - arm * 0.45f, cy - arm}, {cx + arm * 0.45f, cy - arm}, {cx + width / 2, cy},
                         {cx + arm * 0.45f, cy + arm}, {cx - arm * 0.45f, cy + arm}}, paint);
        img.FillPolygon({{cx, cy - width / 2}, {cx - arm, cy - arm * 0.45f}, {cx - arm, cy + arm * 0.45f}, {cx, cy + width / 2},
                         {cx + arm, cy + arm * 0.45f}, {cx + arm, cy - arm * 0.45f}}, paint);
        break;
    case 3:
        img.FillRect(cx - width / 2, cy - arm, cx + width / 2, cy + arm, paint);
        img.FillRect(cx - arm, cy - width / 2, cx + arm, cy + width / 2, paint);
        break;
    default:
        break;
    }
}

void Char(TextureImage& img, const TextureNoise& n) {
    // The width also divides y below, so the picture has to be square.
    int side = img.Width();
    img.Modify([&](const Rgba& c, float x, float y) {
        float u = x / side, v = y / side;
        float soot = n.Fractal(u, v, 6, 6, 5);
        // Shifted and finer than the soot, so the embers do not simply follow its pattern.
        float glow = n.Fractal(u + 0.37f, v + 0.11f, 12, 12, 3);
        float grey = (c.r + c.g + c.b) / 3;
        // Some of the painted brightness survives, so planks and ports can still be told apart.
        // Mid grey 0.5 under soot 0.5 gives 0.18 + 0.0875, about 0.27, and pure white without soot
        // only 0.53.
        float k = 0.18f + 0.35f * grey * (1 - soot);
        Rgba out{k * 1.05f, k * 0.92f, k * 0.82f, 1};
        // Embers start from nothing at the threshold, so they have soft borders; a glow of 0.92
        // mixes in half of the red.
        if (glow > 0.72f) out = Mix(out, {0.55f, 0.18f, 0.05f, 1}, (glow - 0.72f) * 2.5f);  // embers
        return out;
    });
}

}  // namespace

TextureImage PaintShipAtlas(int shipClass, int nation, bool burnt, int side, uint32_t seed) {
    TextureImage img(side, side);
    // Wood and canvas depend only on the class, so all nations of a class share their grain.
    TextureNoise n(seed * 31 + static_cast<uint32_t>(shipClass));
    PaintHull(img, ToPixels(ship_atlas::kHull, side), shipClass, burnt ? 5 : nation, n);
    PaintDeck(img, ToPixels(ship_atlas::kDeck, side), n);
    PaintSpar(img, ToPixels(ship_atlas::kSpar, side), n);
    PaintTrim(img, ToPixels(ship_atlas::kTrim, side), burnt ? 5 : nation, n);
    PaintSail(img, ToPixels(ship_atlas::kSail, side), n);
    if (!burnt) PaintSailEmblem(img, ToPixels(ship_atlas::kSail, side), nation);
    PixelRect flag = ToPixels(ship_atlas::kFlag, side);
    PaintFlag(img, flag.x0, flag.y0, flag.W(), flag.H(), burnt ? 5 : nation);
    // This seed leaves out the class, so the pattern of soot and embers lies the same way over the
    // atlas of each class.
    if (burnt) Char(img, TextureNoise(seed + 77));
    return img;
}

}  // namespace resgen

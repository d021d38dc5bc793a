/*
 * Computes each material's colour for one position at a time, mostly by summing noise into a
 * brightness factor and multiplying a fixed base colour by it, so that the hue hardly shifts.
 * Planking builds on WoodGrain and then darkens its seams, joints and treenails. Nothing is kept
 * between calls, so the same seed and position give the same colour in any order. PaintFlag
 * instead paints straight into the image, with later shapes covering earlier ones.
 */
#include "tools/resgen/TextureMaterials.h"

#include <algorithm>
#include <cmath>

namespace resgen {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Rgba WoodGrain(const TextureNoise& n, float x, float y, float tone) {
    float streak = n.Value(x * 0.02f, y * 0.45f);
    float fine = n.Value(x * 0.15f, y * 1.7f);
    // Slow noise bends the sine's phase by up to 6 radians, nearly a full turn, so the rings
    // wander along the grain instead of running as straight stripes.
    float ring = 0.5f + 0.5f * std::sin(y * 0.9f + 6 * n.Value(x * 0.01f, y * 0.05f));
    float k = 0.72f + 0.16f * streak + 0.08f * fine + 0.06f * ring - 0.35f * tone;
    return {0.55f * k, 0.36f * k, 0.20f * k, 1};
}

Rgba Planking(const TextureNoise& n, float x, float y, float plankHeight, float plankLength, float tone) {
    // Rounding with floor keeps inRow within 0..plankHeight for negative y too: y = -3 with planks
    // 10 high gives row -1 and inRow 7.
    int row = static_cast<int>(std::floor(y / plankHeight));
    float inRow = y - row * plankHeight;
    float shift = n.Hash(row, 7) * plankLength;
    int piece = static_cast<int>(std::floor((x + shift) / plankLength));
    float inPiece = x + shift - piece * plankLength;
    float plankTone = tone + 0.18f * (n.Hash(row, piece) - 0.5f);
    // The offsets by row and piece read another part of the noise for each plank, so the grain
    // breaks at the joints.
    Rgba c = WoodGrain(n, x + row * 131.0f, y + piece * 17.0f, plankTone);
    float seam = std::min(inRow, plankHeight - inRow);
    // The factor rises from 0.45 on the edge itself to 0.75 one pixel away.
    if (seam < 1.0f) c = Scaled(c, 0.45f + 0.3f * seam);
    if (inPiece < 1.2f) c = Scaled(c, 0.55f);
    // Treenails near each joint.
    float dx = inPiece - 4, dy = inRow - plankHeight / 2;
    if (dx * dx + dy * dy < 1.2f) c = Scaled(c, 0.6f);
    return c;
}

Rgba Parchment(const TextureNoise& n, float u, float v) {
    float blot = n.Fractal(u, v, 4, 4, 5);
    float fibre = n.Value(u * 180, v * 30);
    // Distance from the centre by the larger axis: 0 in the middle, 1 on all four edges. The sixth
    // power keeps the darkening near the rim; halfway out it takes only about 0.003 off k.
    float rim = std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)) * 2;
    float k = 0.95f - 0.18f * blot - 0.04f * fibre - 0.22f * std::pow(rim, 6.0f);
    return {0.96f * k, 0.86f * k, 0.66f * k, 1};
}

Rgba Brass(float shine) {
    float s = Clamp01(shine);
    // Blue follows the square of the shine, so middling light stays yellow: s = 0.5 gives about
    // 0.76, 0.61, 0.21.
    return {0.55f + 0.42f * s, 0.40f + 0.42f * s, 0.12f + 0.35f * s * s, 1};
}

Rgba Canvas(const TextureNoise& n, float x, float y, float cloth) {
    float inCloth = std::fmod(x, cloth);
    float weave = 0.03f * (n.Value(x * 0.7f, y * 0.7f) - 0.5f);
    // Tiling is off because x / 256 may pass 1, and the stains would otherwise repeat every 256
    // pixels.
    float stain = 0.08f * n.Fractal(x / 256.0f, y / 256.0f, 3, 3, 3, 0.5f, false);
    float k = 0.93f + weave - stain;
    if (inCloth < 1.0f) k -= 0.12f;
    return {0.96f * k, 0.93f * k, 0.84f * k, 1};
}

Rgba Stonework(const TextureNoise& n, float x, float y, float bw, float bh, int periodX, int periodY) {
    int row = static_cast<int>(std::floor(y / bh));
    float offset = (row % 2) * bw / 2;
    int col = static_cast<int>(std::floor((x + offset) / bw));
    float inX = x + offset - col * bw, inY = y - row * bh;
    // The second modulo brings negative columns into range: -1 with a period of 8 becomes 7, so
    // blocks one period apart share a tone. An odd periodY would break the half-block stagger
    // where the rows wrap.
    int colKey = periodX > 0 ? ((col % periodX) + periodX) % periodX : col;
    int rowKey = periodY > 0 ? ((row % periodY) + periodY) % periodY : row;
    float tone = n.Hash(colKey, rowKey + 1000);
    float grain = n.Value(x * 0.3f, y * 0.3f);
    float k = 0.62f + 0.16f * tone + 0.1f * grain;
    Rgba c{0.78f * k, 0.74f * k, 0.66f * k, 1};
    float mortar = std::min(std::min(inX, bw - inX), std::min(inY, bh - inY));
    if (mortar < 1.5f) c = Mix({0.35f, 0.33f, 0.30f, 1}, c, mortar / 1.5f);
    return c;
}

const char* NationFileWord(int nation) {
    static const char* const words[kNations] = {"spain", "portugal", "holland", "england", "france", "neutral"};
    // Indices out of range take the nearest end, so -1 gives "spain". The order must match
    // NationColour and the cases in PaintFlag.
    return words[std::clamp(nation, 0, kNations - 1)];
}

Rgba NationColour(int nation) {
    static const uint32_t colours[kNations] = {0xFFB8261E, 0xFF1E6B3A, 0xFFE07A1A,
                                               0xFF9E1B1B, 0xFF1E3C8C, 0xFF5A4A3A};
    return RgbaFromHex(colours[std::clamp(nation, 0, kNations - 1)]);
}

void PaintFlag(TextureImage& img, float x, float y, float w, float h, int nation) {
    const Rgba white{0.96f, 0.96f, 0.94f, 1}, red{0.80f, 0.08f, 0.10f, 1}, yellow{0.98f, 0.78f, 0.10f, 1},
        blue{0.10f, 0.22f, 0.60f, 1}, green{0.05f, 0.42f, 0.20f, 1};
    // The index isn't clamped here: anything outside 0 to 4 gets the plain white flag.
    switch (nation) {
    case 0:  // red, yellow twice as wide, red
        img.FillRect(x, y, x + w, y + h, red);
        img.FillRect(x, y + h / 4, x + w, y + 3 * h / 4, yellow);
        img.FillEllipse(x + w * 0.32f, y + h / 2, h * 0.12f, h * 0.14f, red);
        break;
    case 1:  // green at the hoist, red at the fly, an armillary sphere on the line between
        img.FillRect(x, y, x + w * 0.4f, y + h, green);
        img.FillRect(x + w * 0.4f, y, x + w, y + h, red);
        img.StrokeEllipse(x + w * 0.4f, y + h / 2, h * 0.22f, h * 0.22f, h * 0.06f, yellow);
        img.FillEllipse(x + w * 0.4f, y + h / 2, h * 0.11f, h * 0.12f, white);
        img.FillEllipse(x + w * 0.4f, y + h / 2, h * 0.07f, h * 0.08f, red);
        break;
    case 2:  // red, white, blue
        img.FillRect(x, y, x + w, y + h / 3, red);
        img.FillRect(x, y + h / 3, x + w, y + 2 * h / 3, white);
        img.FillRect(x, y + 2 * h / 3, x + w, y + h, blue);
        break;
    case 3: {  // red cross on white
        img.FillRect(x, y, x + w, y + h, white);
        // Both arms are a fifth of the height thick; the upright one is centred at 0.42 of the
        // width, towards the hoist.
        float t = h * 0.2f;
        img.FillRect(x, y + (h - t) / 2, x + w, y + (h + t) / 2, red);
        img.FillRect(x + w * 0.42f - t / 2, y, x + w * 0.42f + t / 2, y + h, red);
        break;
    }
    case 4:  // blue, white, red, upright
        img.FillRect(x, y, x + w / 3, y + h, blue);
        img.FillRect(x + w / 3, y, x + 2 * w / 3, y + h, white);
        img.FillRect(x + 2 * w / 3, y, x + w, y + h, red);
        break;
    default:  // plain white with a grey hem
        img.FillRect(x, y, x + w, y + h, white);
        img.FillRect(x, y + h * 0.82f, x + w, y + h, {0.7f, 0.7f, 0.68f, 1});
        break;
    }
}

}  // namespace resgen

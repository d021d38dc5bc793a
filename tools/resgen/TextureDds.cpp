/*
 * Writes pictures as uncompressed 32-bit DDS data and checks such data against the same layout.
 * Encoding writes the magic and a 124-byte header field by field, then the pixels of each level
 * from largest to smallest. The check reads those fields at fixed offsets and works out the file
 * size they imply. Both sides share the level count and the halving rule, so a change to one must
 * be made in the other.
 */
#include "tools/resgen/TextureDds.h"

#include <algorithm>
#include <cstring>

namespace resgen {
namespace {

constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                   kMipMapCount = 0x20000;
constexpr uint32_t kAlphaPixels = 0x1, kRgb = 0x40;
constexpr uint32_t kCapsComplex = 0x8, kCapsTexture = 0x1000, kCapsMipMap = 0x400000;

// Lowest byte first, as DDS stores its numbers, whatever the machine's own byte order.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    // The top byte is cast before shifting, because as a plain int a value of 128 or more would
    // reach the sign bit.
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

// Odd sides round down, so a width of 5 becomes 2 and the last column is left out. For a side of 1
// the clamp reads the same texel twice, which keeps the divisor at 4.
TextureImage HalfSize(const TextureImage& src) {
    int w = std::max(1, src.Width() / 2), h = std::max(1, src.Height() / 2);
    TextureImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha-weighted box filter, so transparent texels do not darken the colour.
            Rgba sum{0, 0, 0, 0};
            int n = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Rgba& p = src.At(std::min(2 * x + i, src.Width() - 1), std::min(2 * y + j, src.Height() - 1));
                    sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
                    ++n;
                }
            // One opaque red texel among three clear ones gives pure red at alpha 0.25. The test
            // avoids dividing by zero where the whole block is clear.
            out.At(x, y) = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n}
                                     : Rgba{0, 0, 0, 0};
        }
    return out;
}

// Counts the full picture too: 8 x 2, 4 x 1, 2 x 1 and 1 x 1 make 4.
int LevelCount(int w, int h) {
    int n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2), h = std::max(1, h / 2);
        ++n;
    }
    return n;
}

}  // namespace

std::vector<uint8_t> EncodeDds(const TextureImage& image, bool mips) {
    int levels = mips ? LevelCount(image.Width(), image.Height()) : 1;
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    Put32(out, kHeaderSize);
    Put32(out, kCaps | kHeight | kWidth | kPitch | kPixelFormat | (mips ? kMipMapCount : 0));
    Put32(out, static_cast<uint32_t>(image.Height()));
    Put32(out, static_cast<uint32_t>(image.Width()));
    Put32(out, static_cast<uint32_t>(image.Width()) * 4);  // pitch
    Put32(out, 0);                                           // depth
    Put32(out, mips ? static_cast<uint32_t>(levels) : 0);
    // Eleven reserved fields that bring the pixel format to its fixed offset of 76.
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, kPixelFormatSize);
    Put32(out, kRgb | kAlphaPixels);
    Put32(out, 0);  // no FourCC
    Put32(out, 32);
    // The red, green, blue and alpha masks. Read as a little-endian number, the bytes B, G, R, A
    // put red in bits 16 to 23 and alpha on top.
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, kCapsTexture | (mips ? kCapsComplex | kCapsMipMap : 0));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // caps2, caps3, caps4, reserved

    TextureImage level = image;
    for (int i = 0; i < levels; ++i) {
        // Each level is made from the one before it, not from the full picture.
        if (i > 0) level = HalfSize(level);
        std::vector<uint8_t> bytes = level.ToBgra();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Offsets count from the start of the file, including the 4-byte magic. `info` is filled along the
// way, so it is meaningful only when the result is true.
bool ReadDdsInfo(const std::vector<uint8_t>& file, DdsInfo& info, std::string& error) {
    // This size test comes first because Get32 does no bounds checks.
    if (file.size() < 4 + kHeaderSize || std::memcmp(file.data(), "DDS ", 4) != 0) {
        error = "not a DDS file";
        return false;
    }
    uint32_t flags = Get32(file, 8);
    if (Get32(file, 4) != kHeaderSize || Get32(file, 76) != kPixelFormatSize) {
        error = "bad header size";
        return false;
    }
    if ((flags & (kCaps | kHeight | kWidth | kPixelFormat)) != (kCaps | kHeight | kWidth | kPixelFormat)) {
        error = "required header flags missing";
        return false;
    }
    info.height = static_cast<int>(Get32(file, 12));
    info.width = static_cast<int>(Get32(file, 16));
    uint32_t pfFlags = Get32(file, 80);
    if (!(pfFlags & kRgb) || Get32(file, 84) != 0 || Get32(file, 88) != 32) {
        error = "not an uncompressed 32-bit RGB format";
        return false;
    }
    info.alpha = (pfFlags & kAlphaPixels) && Get32(file, 104) == 0xFF000000;
    info.mipLevels = (flags & kMipMapCount) ? static_cast<int>(Get32(file, 28)) : 1;
    // A size above the int range turns negative and is refused here, before the loop below uses
    // it.
    if (info.width <= 0 || info.height <= 0 || info.mipLevels < 1 ||
        info.mipLevels > LevelCount(info.width, info.height)) {
        error = "bad dimensions or mip count";
        return false;
    }
    // A 4 x 4 picture with 3 levels needs 128 + 64 + 16 + 4 = 212 bytes. The match must be exact,
    // so surplus bytes fail as well.
    size_t need = 4 + kHeaderSize;
    for (int i = 0, w = info.width, h = info.height; i < info.mipLevels; ++i) {
        need += static_cast<size_t>(w) * h * 4;
        w = std::max(1, w / 2), h = std::max(1, h / 2);
    }
    if (file.size() != need) {
        error = "data size " + std::to_string(file.size()) + ", expected " + std::to_string(need);
        return false;
    }
    return true;
}

}  // namespace resgen

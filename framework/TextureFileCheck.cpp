/*
 * Decides from a file's bytes whether it is a picture the texture manager accepts. The leading
 * bytes choose the type, the name's extension may contradict it, and then either the DDS header
 * check or the JPEG segment walk has the last word. Each refusal goes through one helper that
 * stores the reason and yields false. The size tests come before the reads that depend on them, so
 * their order matters.
 */
#include "framework/TextureFileCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Header flags, pixel format flags and caps of the DDS layout.
constexpr DWORD kDdsHeaderSize = 124, kDdsPixelFormatSize = 32, kDdsDataOffset = 4 + kDdsHeaderSize;
constexpr DWORD kNeededFlags = 0x1 | 0x2 | 0x4 | 0x1000;  // caps, height, width, pixel format
constexpr DWORD kFlagMipMapCount = 0x20000, kFlagLinearSize = 0x80000, kFlagDepth = 0x800000;
constexpr DWORD kAlphaPixels = 0x1, kFourCC = 0x4, kRgb = 0x40;
constexpr DWORD kCaps2CubeMap = 0x200, kCaps2Volume = 0x200000;

// Builds the value from single bytes, so neither alignment nor the host's byte order matters. The
// top byte is widened first because shifting it as an int could reach the sign bit.
DWORD Get32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | DWORD(p[3]) << 24; }

// Levels of a full chain: halving each side, never below 1, down to 1 x 1.
DWORD FullChain(DWORD width, DWORD height) {
    // Example: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1, which makes four levels.
    DWORD n = 1;
    while (width > 1 || height > 1) {
        width = std::max<DWORD>(1, width / 2);
        height = std::max<DWORD>(1, height / 2);
        ++n;
    }
    return n;
}

bool Refuse(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool SideOk(DWORD side) { return side >= 1 && side <= kMaxTextureSide; }

bool CheckDds(const BYTE* data, size_t size, std::string& error) {
    // Must come first: the fixed offsets read below all lie within these 128 bytes.
    if (size < kDdsDataOffset) return Refuse(error, "DDS header cut short");
    const BYTE* h = data + 4;
    const DWORD flags = Get32(h + 4), height = Get32(h + 8), width = Get32(h + 12), pitch = Get32(h + 16),
                depth = Get32(h + 20), mipCount = Get32(h + 24);
    const BYTE* pf = h + 72;
    const DWORD pfFlags = Get32(pf + 4), bits = Get32(pf + 12);
    const DWORD caps2 = Get32(h + 108);
    if (Get32(h) != kDdsHeaderSize || Get32(pf) != kDdsPixelFormatSize) return Refuse(error, "DDS header sizes wrong");
    if ((flags & kNeededFlags) != kNeededFlags) return Refuse(error, "DDS header flags missing");
    if (caps2 & kCaps2CubeMap) return Refuse(error, "DDS cube maps are not used by the game");
    // Any one of the three signs is enough. A depth of 0 or 1 passes when neither flag is set.
    if ((caps2 & kCaps2Volume) || (flags & kFlagDepth) || depth > 1)
        return Refuse(error, "DDS volume textures are not used by the game");
    // Bounding the sides here keeps the later sums small: the largest top level is 4096 x 4096 x 4
    // bytes, or 64 MiB, and a full chain adds about a third of that.
    if (!SideOk(width) || !SideOk(height))
        return Refuse(error, "DDS size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
    const bool alpha = (pfFlags & kAlphaPixels) != 0;
    // The masks demand blue in the lowest byte. The alpha mask counts only when the alpha flag is
    // set.
    if ((pfFlags & kFourCC) || !(pfFlags & kRgb) || bits != 32 || Get32(pf + 16) != 0xFF0000 ||
        Get32(pf + 20) != 0xFF00 || Get32(pf + 24) != 0xFF || (alpha && Get32(pf + 28) != 0xFF000000))
        return Refuse(error, "DDS pixel format is not uncompressed 32-bit RGB");
    // The library sizes its buffer by the pitch or linear size field where the flags name one.
    if (flags & kFlagLinearSize) return Refuse(error, "DDS linear size belongs to compressed formats");
    // Zero passes as not given; otherwise a width of 256 needs exactly 1024.
    if (pitch != 0 && pitch != width * 4) return Refuse(error, "DDS pitch does not fit the width");
    // The library reads the count whether the flag says so or not.
    const DWORD levels = std::max<DWORD>(1, mipCount);
    if (levels > FullChain(width, height)) return Refuse(error, "DDS mip count beyond a full chain");
    if (mipCount > 1 && !(flags & kFlagMipMapCount)) return Refuse(error, "DDS mip count without its flag");
    // Adds up the header and each stored level. A 4 x 4 picture with three levels needs 128 + 64 +
    // 16 + 4 = 212 bytes.
    size_t needed = kDdsDataOffset;
    for (DWORD i = 0, w = width, hh = height; i < levels; ++i) {
        needed += size_t(w) * hh * 4;
        w = std::max<DWORD>(1, w / 2);
        hh = std::max<DWORD>(1, hh / 2);
    }
    // Only a shortage is refused; extra bytes at the end pass.
    if (size < needed)
        return Refuse(error, "DDS data cut short: " + std::to_string(size) + " bytes of " + std::to_string(needed));
    return true;
}

// f points just past the segment's length field, yet length still counts those two bytes. A length
// of 8 therefore guarantees f[0] to f[5], and three components need 17.
bool CheckJpegFrame(const BYTE* f, size_t length, BYTE marker, std::string& error) {
    if (marker > 0xC2) return Refuse(error, "JPEG coding other than baseline, extended or progressive");
    if (length < 8) return Refuse(error, "JPEG frame header cut short");
    const DWORD height = DWORD(f[1]) << 8 | f[2], width = DWORD(f[3]) << 8 | f[4];
    const BYTE components = f[5];
    if (!SideOk(width) || !SideOk(height))
        return Refuse(error, "JPEG size " + std::to_string(width) + " x " + std::to_string(height) + " out of range");
    if (components != 1 && components != 3) return Refuse(error, "JPEG of neither grey nor colour");
    if (length < 8 + 3u * components) return Refuse(error, "JPEG frame header cut short");
    return true;
}

// Walks every marker segment and the scan data between them to the end-of-image marker: the
// image library's reader never returns when asked to skip a segment that runs past the data.
bool CheckJpeg(const BYTE* data, size_t size, std::string& error) {
    bool framed = false;
    // The caller has already matched the two-byte start marker. At the top of each round, at must
    // stand on the 0xFF of a marker.
    size_t at = 2;
    for (;;) {
        if (at >= size || data[at] != 0xFF) return Refuse(error, "JPEG marker expected");
        while (at + 1 < size && data[at + 1] == 0xFF) ++at;  // fill bytes
        if (at + 1 >= size) return Refuse(error, "JPEG cut short before its end marker");
        const BYTE marker = data[at + 1];
        at += 2;
        // Anything after the end marker is left unread.
        if (marker == 0xD9) return framed ? true : Refuse(error, "JPEG without a frame header");
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length of their own
        if (at + 2 > size) return Refuse(error, "JPEG cut short before its end marker");
        const size_t length = size_t(data[at]) << 8 | data[at + 1];
        // The length includes its own two bytes, so less than 2 is invalid. A segment may end
        // exactly at the file's end; the next round then refuses for want of a marker.
        if (length < 2 || at + length > size) return Refuse(error, "JPEG segment runs past the file");
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !framed) {
            if (!CheckJpegFrame(data + at + 2, length, marker, error)) return false;
            framed = true;
        }
        if (marker == 0xDA && !framed) return Refuse(error, "JPEG scan before its frame header");
        at += length;
        // Only a scan is followed by data without a length, so its end has to be searched for: FF
        // 00 and FF D3 are passed over, FF D9 stops the search. If no marker turns up, the next
        // round refuses the file.
        if (marker != 0xDA) continue;
        // Scan data: runs to the next marker other than a stuffed zero or a restart.
        while (at + 1 < size && !(data[at] == 0xFF && data[at + 1] != 0 && data[at + 1] != 0xFF &&
                                   !(data[at + 1] >= 0xD0 && data[at + 1] <= 0xD7)))
            ++at;
    }
}

// The name's extension in lower case, empty when it has none.
std::string Extension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    // A dot before a path separator belongs to a folder, so "a.b\c" has no extension.
    if (!dot || std::strpbrk(dot, "\\/")) return {};
    std::string ext(dot + 1);
    // std::tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

// type is already set when a later check refuses the file, so only the return value tells whether
// it was accepted.
bool CheckTextureFile(const char* name, const BYTE* data, size_t size, TextureFileType& type, std::string& error) {
    if (!data || size < 4) return Refuse(error, "too short for an image file");
    if (std::memcmp(data, "DDS ", 4) == 0)
        type = TextureFileType::Dds;
    else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        type = TextureFileType::Jpeg;
    else
        return Refuse(error, "neither a DDS nor a JPEG file");
    const std::string ext = Extension(name ? name : "");
    const bool named = ext == "dds" || ext == "jpg" || ext == "jpeg";
    // Only the three known extensions can contradict the content. DDS data named "a.jpg" is
    // refused, but named "a.tga" or without a name it goes on to the header check.
    if (named && (ext == "dds") != (type == TextureFileType::Dds))
        return Refuse(error, "the file's content does not match its name");
    return type == TextureFileType::Dds ? CheckDds(data, size, error) : CheckJpeg(data, size, error);
}

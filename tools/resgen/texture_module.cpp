// The texture module: paints every picture file of the texture table (fonts excepted: the font
// module writes those), writes DDS or JPEG by the name's extension, and checks the written files.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "tools/resgen/TextureArt.h"
#include "tools/resgen/TextureCodec.h"
#include "tools/resgen/TextureDds.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/TextureTable.h"
#include "tools/resgen/generator.h"
#include "tools/resgen/ship_atlas.h"

namespace resgen {
namespace {

constexpr int kJpegQuality = 90;
// The position in this list is the class number passed to PaintShipAtlas and the index into
// ship_atlas::kSide, so it must keep the same order, smallest first.
const char* const kShipClasses[4] = {"tinyship", "smallship", "mediumship", "largeship"};

// The length test comes first because size() - 4 would wrap round for shorter names. Only lower
// case matches.
bool IsJpeg(const std::string& file) { return file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0; }
// A power of two has a single bit set, which v - 1 clears: 256 & 255 is 0, but 384 & 383 is 256.
// Zero would pass the bit test, so it is excluded first.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// "<class>\<nation>.dds" or "<class>\broken.dds": the class, nation (-1 burnt); false otherwise.
bool ParseShipFile(const std::string& file, int& shipClass, int& nation) {
    for (int c = 0; c < 4; ++c) {
        // Table names separate the folder with a backslash; "mediumship\broken.dds" gives class 2
        // and nation -1.
        std::string prefix = std::string(kShipClasses[c]) + "\\";
        if (file.compare(0, prefix.size(), prefix) != 0) continue;
        std::string word = file.substr(prefix.size());
        // Set before the rest of the name is known, so the outputs mean something only when the
        // function returns true.
        shipClass = c;
        if (word == "broken.dds") {
            nation = -1;
            return true;
        }
        for (int n = 0; n < kNations; ++n)
            if (word == std::string(NationFileWord(n)) + ".dds") {
                nation = n;
                return true;
            }
    }
    return false;
}

// Ship atlases are recognised by name; other files are offered to the three painters in turn until
// one returns true. False means that none of them knows the file.
bool Paint(const TextureEntry& e, uint32_t seed, TextureImage& img) {
    int shipClass, nation;
    if (ParseShipFile(e.file, shipClass, nation)) {
        // The size comes from kSide, not from the table row, so where the row gives a size the two
        // must agree or CheckTextures reports it.
        img = PaintShipAtlas(shipClass, nation, nation < 0, ship_atlas::kSide[shipClass], seed);
        return true;
    }
    return PaintScenePicture(e.file, e.width, e.height, seed, img) ||
           PaintGuiPicture(e.file, e.width, e.height, seed, img) ||
           PaintScreenPicture(e.file, e.width, e.height, seed, img);
}

// Mean difference of two pixel columns (or rows), 0..1: small when a picture wraps without a seam.
float EdgeStep(const TextureImage& img, bool columns) {
    float sum = 0;
    // Two columns are compared along the height, two rows along the width.
    int n = columns ? img.Height() : img.Width();
    for (int i = 0; i < n; ++i) {
        const Rgba& a = columns ? img.At(0, i) : img.At(i, 0);
        const Rgba& b = columns ? img.At(img.Width() - 1, i) : img.At(i, img.Height() - 1);
        // Averages the four channels of a pixel pair: if only red differs, by 0.1, the pair counts
        // as 0.025. The result is then averaged along the edge.
        sum += (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a)) / 4;
    }
    return sum / n;
}

bool GenerateTextures(Context& ctx) {
    std::set<std::string> done;
    bool ok = true;
    for (const TextureEntry& e : TextureTable()) {
        // Rows without a width are not painted here. A file named by several rows is painted once,
        // with the size and flags of the first such row that has a width.
        if (e.width == 0 || !done.insert(e.file).second) continue;
        TextureImage img;
        if (!Paint(e, ctx.seed, img)) {
            ctx.Fail(std::string("no painter for ") + e.file);
            ok = false;
            continue;
        }
        // A flags value of 1 marks a mip-mapped texture, which the encoder is told and which
        // CheckTextures holds to power-of-two sides.
        std::vector<uint8_t> bytes = IsJpeg(e.file) ? EncodeJpeg(img, kJpegQuality) : EncodeDds(img, e.flags == 1);
        if (bytes.empty()) {
            ctx.Fail(std::string("cannot encode ") + e.file);
            ok = false;
            continue;
        }
        // Written even when an earlier file failed, because ok is tested last.
        ok = ctx.WriteFile(TextureDiskName(e.file), bytes) && ok;
    }
    return ok;
}

// Problems are recorded through ctx.Fail, and the result compares the failure count with the one
// at the start, so failures of earlier steps do not count against this check.
bool CheckTextures(Context& ctx) {
    int before = ctx.failures;
    std::set<std::string> files;
    for (const TextureEntry& e : TextureTable()) {
        // Unlike the painting loop, this does not skip rows without a width, so the font pictures
        // must already be written as well. For those the size comparison below is left out.
        if (!files.insert(e.file).second) continue;
        std::string disk = TextureDiskName(e.file);
        std::vector<uint8_t> bytes = ctx.ReadFile(disk);
        if (bytes.empty()) {
            ctx.Fail("missing texture " + disk);
            continue;
        }
        TextureImage img;
        if (!DecodePicture(bytes, disk, img)) {
            ctx.Fail("cannot decode " + disk);
            continue;
        }
        if (!IsJpeg(e.file)) {
            // The decoded picture does not tell how the file stores its pixels, so the alpha test
            // reads the DDS information from the bytes.
            DdsInfo info;
            std::string error;
            if (!ReadDdsInfo(bytes, info, error)) ctx.Fail(disk + ": " + error);
            else if (!info.alpha) ctx.Fail(disk + ": loaded with alpha but carries none");
        }
        if (e.width > 0 && (img.Width() != e.width || img.Height() != e.height))
            ctx.Fail(disk + ": " + std::to_string(img.Width()) + "x" + std::to_string(img.Height()) + ", expected " +
                     std::to_string(e.width) + "x" + std::to_string(e.height));
        if (e.flags == 1 && (!IsPowerOfTwo(img.Width()) || !IsPowerOfTwo(img.Height())))
            ctx.Fail(disk + ": a mip-mapped texture needs power-of-two sides");
        // Pictures that wrap: the sky round its cylinder, the sea layers in both directions.
        std::string f = e.file;
        // The sky wraps only round the cylinder, so just its left and right edges are compared;
        // the sea layers below must match on both pairs of edges. The limit is a mean difference
        // of 0.03 on a scale of 0 to 1.
        if ((f == "sky.jpg" || f == "sky-reflex.dds") && EdgeStep(img, true) > 0.03f) ctx.Fail(disk + ": seam where it wraps");
        if ((f == "alpha001.dds" || f == "alpha002.dds") && (EdgeStep(img, true) > 0.03f || EdgeStep(img, false) > 0.03f))
            ctx.Fail(disk + ": does not tile");
    }
    // Counts distinct names, not rows. Adding or removing a texture in the table means changing
    // this number too.
    if (files.size() != 122) ctx.Fail("texture table names " + std::to_string(files.size()) + " files, expected 122");
    // The end screens are blitted with the menu background's source rectangle.
    TextureImage menu, won, lost;
    // The sizes are compared only once all three pictures have decoded, since the chain stops at
    // the first that does not.
    if (DecodePicture(ctx.ReadFile("bgmainmenu.jpg"), "bgmainmenu.jpg", menu) &&
        DecodePicture(ctx.ReadFile("menu/splash-victory.jpg"), "x.jpg", won) &&
        DecodePicture(ctx.ReadFile("menu/splash-losing.jpg"), "x.jpg", lost) &&
        (menu.Width() != won.Width() || menu.Height() != won.Height() || menu.Width() != lost.Width() ||
         menu.Height() != lost.Height()))
        ctx.Fail("the menu background and the two end screens differ in size");
    return ctx.failures == before;
}

static Module reg("textures", 10, &GenerateTextures, &CheckTextures);

}  // namespace
}  // namespace resgen

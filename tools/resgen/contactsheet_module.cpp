// The contact sheet: every texture file decoded back from what was written, scaled into a cell
// over a checkerboard (so alpha shows) with its file name beneath, in one PNG for review.
#include <algorithm>
#include <set>
#include <string>

#include "tools/resgen/FontFace.h"
#include "tools/resgen/TextureCodec.h"
#include "tools/resgen/TextureTable.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

constexpr int kColumns = 12;
constexpr int kCell = 150;      // picture area, square
constexpr int kLabel = 30;      // two lines of name
constexpr int kMargin = 6;

void Checker(TextureImage& img, int x0, int y0, int size) {
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) {
            bool dark = ((x - x0) / 8 + (y - y0) / 8) % 2;
            img.At(x, y) = dark ? Rgba{0.55f, 0.55f, 0.58f, 1} : Rgba{0.75f, 0.75f, 0.78f, 1};
        }
}

// Shortens a label from the front until it fits its cell, so neighbours never overprint.
std::string Fit(const FontFace& font, std::string text) {
    bool cut = false;
    while (text.size() > 1 && font.TextWidth((cut ? ".." : "") + text) > kCell) {
        text.erase(0, 1);
        cut = true;
    }
    return (cut ? ".." : "") + text;
}

bool GenerateContactSheet(Context& ctx) {
    if (ctx.contactSheetPath.empty()) return true;
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const TextureEntry& e : TextureTable())
        if (seen.insert(e.file).second) files.push_back(TextureDiskName(e.file));
    int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
    int pitchX = kCell + 2 * kMargin, pitchY = kCell + kLabel + 2 * kMargin;
    TextureImage sheet(kColumns * pitchX, rows * pitchY, {0.12f, 0.12f, 0.14f, 1});
    FontFace label("DejaVuSans.ttf", 11);
    for (size_t i = 0; i < files.size(); ++i) {
        int x = static_cast<int>(i % kColumns) * pitchX + kMargin, y = static_cast<int>(i / kColumns) * pitchY + kMargin;
        Checker(sheet, x, y, kCell);
        TextureImage pic;
        if (DecodePicture(ctx.ReadFile(files[i]), files[i], pic)) {
            float scale = std::min(static_cast<float>(kCell) / pic.Width(), static_cast<float>(kCell) / pic.Height());
            float w = pic.Width() * scale, h = pic.Height() * scale;
            sheet.Draw(pic, x + (kCell - w) / 2, y + (kCell - h) / 2, w, h);
        }
        std::string name = files[i];
        std::string size = pic.Width() ? std::to_string(pic.Width()) + "x" + std::to_string(pic.Height()) : "unreadable";
        const Rgba text{0.95f, 0.95f, 0.9f, 1};
        // Long names break after the folder.
        size_t slash = name.find_last_of('/');
        std::string first = slash == std::string::npos ? name : name.substr(0, slash + 1);
        std::string second = slash == std::string::npos ? size : name.substr(slash + 1) + " " + size;
        label.Draw(sheet, static_cast<float>(x), static_cast<float>(y + kCell + 12), Fit(label, first), text);
        label.Draw(sheet, static_cast<float>(x), static_cast<float>(y + kCell + 25), Fit(label, second), text);
    }
    if (!SavePng(sheet, ctx.contactSheetPath)) {
        ctx.Fail("cannot write " + ctx.contactSheetPath);
        return false;
    }
    return true;
}

static Module reg("contact sheet", 90, &GenerateContactSheet, nullptr);

}  // namespace
}  // namespace resgen

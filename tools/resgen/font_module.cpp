// The font module: the three glyph sheets of the menus and their ".sz" metrics, and their check.
#include <string>

#include "tools/resgen/FontSheet.h"
#include "tools/resgen/TextureDds.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

struct FontSpec {
    const char* sheet;  // file name below the resources folder
    const char* face;
    int pixels;
};

// Font 0 (and 5) carries titles and button captions; 1 and 2 the options and lists.
const FontSpec kFonts[] = {
    {"menu/font.dds", "DejaVuSerif-Bold.ttf", 30},
    {"menu/settings_font_18.dds", "DejaVuSans-Bold.ttf", 18},
    {"menu/settings_font_24.dds", "DejaVuSans-Bold.ttf", 24},
};

bool GenerateFonts(Context& ctx) {
    bool ok = true;
    for (const FontSpec& f : kFonts) {
        FontSheet sheet(f.face, f.pixels);
        if (!sheet.Ok()) {
            ctx.Fail(std::string("cannot load ") + f.face);
            ok = false;
            continue;
        }
        ok = ctx.WriteFile(f.sheet, EncodeDds(sheet.Sheet(), false)) && ok;
        ok = ctx.WriteFile(std::string(f.sheet) + ".sz", sheet.Metrics()) && ok;
    }
    return ok;
}

bool CheckFonts(Context& ctx) {
    int before = ctx.failures;
    for (const FontSpec& f : kFonts) {
        std::string name = std::string(f.sheet) + ".sz";
        std::vector<uint8_t> bytes = ctx.ReadFile(name);
        std::vector<GlyphBox> boxes;
        float spacing = 0;
        if (!FontSheet::ParseMetrics(bytes, boxes, spacing)) {
            ctx.Fail(name + ": " + std::to_string(bytes.size()) + " bytes, expected " +
                     std::to_string(FontSheet::kMetricsSize));
            continue;
        }
        DdsInfo info;
        std::string error;
        if (!ReadDdsInfo(ctx.ReadFile(f.sheet), info, error)) {
            ctx.Fail(std::string(f.sheet) + ": " + error);
            continue;
        }
        float height = boxes[0].v1 - boxes[0].v0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const GlyphBox& b = boxes[i];
            // The pen advances by the box width - 1 - 2 * spacing; it must not go backwards.
            float advance = (b.u1 - b.u0 - 2 * spacing) * info.width - 1;
            bool inside = b.u0 >= 0 && b.v0 >= 0 && b.u1 <= 1 && b.v1 <= 1;
            if (!inside || advance < 0 || b.v1 - b.v0 != height)
                ctx.Fail(name + ": bad box for character " + std::to_string(32 + i));
        }
    }
    return ctx.failures == before;
}

static Module reg("fonts", 20, &GenerateFonts, &CheckFonts);

}  // namespace
}  // namespace resgen

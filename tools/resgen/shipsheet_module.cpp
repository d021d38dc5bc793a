// The ship review sheet: every class drawn from its written meshes with two of its nation atlases
// and its burnt one, labelled, in one PNG beside the contact sheet.
#include <string>

#include "tools/resgen/FontFace.h"
#include "tools/resgen/MeshShipTable.h"
#include "tools/resgen/ShipPreview.h"
#include "tools/resgen/TextureCodec.h"
#include "tools/resgen/TextureMaterials.h"
#include "tools/resgen/generator.h"

namespace resgen {
namespace {

// Side in pixels of one square cell. Four classes and three looks make a sheet of 1280 by 960.
constexpr int kCell = 320;

// Classes are the columns and looks the rows. Meshes and atlases are read back through ctx, so the
// steps that write them must have run first. The first file that cannot be read into the picture
// ends the sheet with a failure.
bool GenerateShipSheet(Context& ctx) {
    if (ctx.shipSheetPath.empty()) return true;
    std::vector<ShipClassSpec> classes = ShipClassSpecs();
    const int looks = 3;  // two nations, then burnt
    ShipPreview preview(static_cast<int>(classes.size()) * kCell, looks * kCell);
    FontFace label("DejaVuSans-Bold.ttf", 14);
    for (size_t c = 0; c < classes.size(); ++c) {
        const ShipClassSpec& shipClass = classes[c];
        for (int look = 0; look < looks; ++look) {
            std::vector<std::string> files = {shipClass.Hull()};
            // The burnt look takes the stumps instead of the masts and gets no flags; the others
            // show each flag's first frame.
            for (const ShipMastSpec& m : shipClass.masts) files.push_back(look < 2 ? m.mast : m.stump);
            if (look < 2)
                for (const ShipFlagSpec& f : shipClass.flags) files.push_back(FlagFrameName(f, 0));
            for (const std::string& f : files) {
                std::vector<uint8_t> bytes = ctx.ReadFile(f);
                std::string error;
                if (!preview.AddMesh(std::string(bytes.begin(), bytes.end()), error)) {
                    ctx.Fail("ship sheet: " + f + ": " + error);
                    return false;
                }
            }
            // The second row is two nations ahead of the first, so a column shows two different
            // ones: with six nations, class 3 gets 3 and 5. The modulo keeps the shifted index in
            // range. The burnt row does not use the number.
            int nation = look == 0 ? static_cast<int>(c) : static_cast<int>(c + 2) % kNations;
            std::string atlasName = shipClass.folder + "/" + (look < 2 ? NationFileWord(nation) : "broken") + ".dds";
            TextureImage atlas;
            if (!DecodePicture(ctx.ReadFile(atlasName), atlasName, atlas)) {
                ctx.Fail("ship sheet: cannot decode " + atlasName);
                return false;
            }
            int x = static_cast<int>(c) * kCell, y = look * kCell;
            preview.Draw(atlas, shipClass.Waterline(), x, y, kCell, kCell);
            // Drawn after the ship so that the label lies on top of the cell's picture.
            label.Draw(preview.Image(), x + 8.0f, y + 20.0f, atlasName, {0.1f, 0.1f, 0.15f, 1});
        }
    }
    if (!SavePng(preview.Image(), ctx.shipSheetPath)) {
        ctx.Fail("cannot write " + ctx.shipSheetPath);
        return false;
    }
    return true;
}

// The sheet is for looking at, so it registers no check function.
static Module reg("ship sheet", 95, &GenerateShipSheet, nullptr);

}  // namespace
}  // namespace resgen

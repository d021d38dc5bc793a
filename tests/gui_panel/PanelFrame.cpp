/*
 * Builds a display, the textures and a panel for each test, draws the panel into the back buffer
 * and reads it back as four bytes a pixel. Save, Near and ReadTexts work from `pixels`, so Frame
 * has to run before them. ReadTexts sets three pictures of one scene against each other: the frame
 * with its texts, the same frame without them and the glyphs of one text alone. Which texts there
 * are comes from the records the fake host holds after a draw, and Frame empties those before it
 * draws.
 */
#include "PanelFrame.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "framework/PixelFormat.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"
#include "vfs/MelkVFS.h"

void PanelFrame::SetUp() {
    display = std::make_unique<testing_device::Display>(kWidth, kHeight);
    ASSERT_TRUE(display->Ok()) << display->Error();
    testing_device::FilterAsTheGame(display->Device());
    ASSERT_GE(textures.Init(display->DirectDraw(), display->Device()), 0);
    // dwSize has to be filled in before the call, because DirectDraw tells the version of the
    // structure by it and refuses a wrong size. The pixel format read here decides how the
    // textures below are loaded.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    ASSERT_GE(display->BackBuffer()->GetSurfaceDesc(&desc), 0);
    MelkVFS::CFileSystem files;
    const std::string archive = std::string(BRINEWAR_BINARY_DIR) + "/bin/resources";
    ASSERT_GE(files.Mount(archive.c_str()), 0) << archive;
    ASSERT_TRUE(TextureTable::LoadRange(textures, files, ClassifyPixelFormat(&desc.ddpfPixelFormat), 1,
                                        TextureTable::kEntryCount));

    rig = std::make_unique<PanelRig>(kWidth, kHeight, display->Device());
    rig->host.textures = &textures;
    rig->host.exeDir = std::string(BRINEWAR_BINARY_DIR) + "/bin";
    // The scale is relative to a 1024 x 768 design: 800 / 1024 and 600 / 768 are both 0.78125, so
    // the glyphs shrink without being distorted.
    auto font = std::make_unique<LUFont>("menu\\settings_font_18.dds", "menu\\settings_font_18.dds.sz",
                                         float(kWidth) / 1024.0f, float(kHeight) / 768.0f);
    ASSERT_GE(font->Load(), 0);
    rig->host.fonts[1] = std::move(font);
    rig->game.SetPlayerName("Nadia");
    rig->game.SetOpponentName("Computer");
}

void PanelFrame::TearDown() {
    // The rig was given pointers to `textures` and to the device, so it goes while both still
    // exist.
    rig.reset();
}

// A failed ASSERT ends this method but not the test that called it, which then goes on with
// whatever `pixels` holds.
void PanelFrame::Frame() {
    IDirect3DDevice3* device = display->Device();
    D3DRECT all = {0, 0, kWidth, kHeight};
    display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSea, 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), S_OK);
    // As the game leaves it for the panel: the mirrored flag is a back face.
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // Emptied so that ReadTexts finds the texts of this draw only.
    rig->host.plain.clear();
    rig->host.texts.clear();
    rig->panel->Draw(device, 0, 0, true);
    ASSERT_EQ(device->EndScene(), S_OK);
    int w = 0, h = 0;
    ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
}

void PanelFrame::Save(const std::string& name) const {
    const std::string folder = std::string(BRINEWAR_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(PlatformWritePng(folder + "/" + name + ".png", kWidth, kHeight, pixels));
}

testing::AssertionResult PanelFrame::Near(int x, int y, int r, int g, int b, int tolerance) const {
    const uint8_t* p = At(x, y);
    // Each channel is judged by itself and alpha is ignored: with a tolerance of 40, a wanted 100
    // accepts 60 to 140.
    if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " "
                                       << int(p[2]) << ", want " << r << " " << g << " " << b;
}

// Draws over the back buffer but reads into its own vector, so `pixels` is untouched. An empty
// result means that the scene or the reading failed.
std::vector<uint8_t> PanelFrame::GlyphMask(const FakeHost::Text& text) {
    IDirect3DDevice3* device = display->Device();
    D3DRECT all = {0, 0, kWidth, kHeight};
    display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    std::vector<uint8_t> mask;
    if (device->BeginScene() != S_OK) return mask;
    // Without the depth test no glyph pixel can be rejected for its depth.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    rig->host.Font(text.fontId)->DrawTextScaled(text.factorX, text.factorY, device, text.x, text.y, text.text.c_str(),
                                                text.flags, 0xFFFFFFFFu);
    device->EndScene();
    int w = 0, h = 0;
    // ReadTexts uses one index for the mask and both frames, so a mask of another size must not
    // get through.
    if (!PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &mask) || w != kWidth || h != kHeight) mask.clear();
    return mask;
}

std::vector<PanelFrame::TextReading> PanelFrame::ReadTexts() {
    // Copied before the second Frame, which clears both lists.
    std::vector<FakeHost::Text> drawn = rig->host.plain;
    drawn.insert(drawn.end(), rig->host.texts.begin(), rig->host.texts.end());
    const std::vector<uint8_t> withTexts = pixels;
    rig->host.drawTexts = false;
    Frame();
    rig->host.drawTexts = true;
    const std::vector<uint8_t> without = pixels;
    // The frame with texts is put back, so Save, At and Near still see it after this call.
    pixels = withTexts;

    std::vector<TextReading> readings;
    for (const FakeHost::Text& text : drawn) {
        if (!rig->host.Font(text.fontId)) continue;
        // Each glyph alone in white on black: its pixels are those at least half covered, whether
        // or not the text's colour changes what lies there.
        const std::vector<uint8_t> mask = GlyphMask(text);
        if (mask.empty()) continue;
        TextReading reading{text.text, text.colour};
        const double textL = Luminance(text.colour);
        double sum = 0;
        // Above any possible contrast, which ends at 21. A text without ink keeps this value, and
        // its mean stays 0.
        reading.worst = 1e9;
        const uint8_t want[3] = {uint8_t(text.colour >> 16), uint8_t(text.colour >> 8), uint8_t(text.colour)};
        for (size_t at = 0; at < mask.size(); at += 4) {
            // White on black makes the channels equal, so green alone tells the coverage, and 128
            // is about half.
            if (mask[at + 1] < 128) continue;
            ++reading.ink;
            int off = 0;
            for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(withTexts[at + c] - want[c]));
            // The channel furthest from the text's colour decides; blended edge pixels may count
            // as ink but not as true ink.
            reading.trueInk += off <= 40;
            const double under = Luminance(&without[at]);
            sum += under;
            reading.worst = std::min(reading.worst, Contrast(textL, under));
        }
        if (reading.ink) reading.mean = Contrast(textL, sum / reading.ink);
        readings.push_back(reading);
    }
    return readings;
}

namespace {
double Linear(double channel) {
    // Channel 10 gives 0.039 and takes the straight part, about 0.003; channel 11 gives 0.043 and
    // already takes the power curve.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

double Luminance(const uint8_t* rgb) {
    return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

double Luminance(D3DCOLOR colour) {
    const uint8_t rgb[3] = {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
    return Luminance(rgb);
}

double Contrast(double a, double b) {
    // The larger value goes on top, so the order of the arguments does not matter. White on black
    // gives 1.05 / 0.05 = 21, equal colours give 1, and the 0.05 keeps black from dividing by
    // zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

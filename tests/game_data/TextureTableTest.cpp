// The texture table: its entries as the GUI and the scene look them up, all of them loaded from
// the generated archive through the texture manager on the headless display, a missing file
// reported, and the reflection pass's render target.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TempFolder.h"
#include "../framework_media/TestDevice.h"
#include "framework/CTexManager6.h"
#include "framework/PixelFormat.h"
#include "game/ReflectionObjects.h"
#include "game/TextureTable.h"
#include "vfs/MelkVFS.h"

namespace {

// Checks the texture table first as plain data, with no device, and then by loading it through
// CTexManager6 on a 640 x 480 test display. The image library is started once before all tests and
// shut down after them, as the loading tests decode pictures. The fixture makes the display,
// initialises the texture manager with its objects and then classifies the back buffer's format,
// which the loading calls take as the screen format. The last test uses the same display for the
// reflection pass's viewport and lights.
class ImageLibrary : public testing::Environment {
public:
    void SetUp() override
    {
        ilInit();
        iluInit();
    }
    void TearDown() override { ilShutDown(); }
};
// The variable exists only so that the registration runs before main starts the tests. GoogleTest
// owns the environment and deletes it.
const auto* const g_imageLibrary = testing::AddGlobalTestEnvironment(new ImageLibrary);

// Compares the exact spelling, case included, and gives null when no entry matches.
const TextureEntry* Named(const std::string& name)
{
    for (const TextureEntry& entry : TextureTable::Entries())
        if (entry.name == name) return &entry;
    return nullptr;
}

TEST(TextureTableEntries, GroupsOrderAndSpellings)
{
    const auto& table = TextureTable::Entries();
    ASSERT_EQ(table.size(), 124u);
    std::map<std::string, int> names;
    std::map<std::string, int> files;
    for (const TextureEntry& entry : table) {
        ++names[entry.name];
        ++files[entry.file];
        EXPECT_EQ(entry.memory, 0) << entry.name;
    }
    EXPECT_EQ(names.size(), 124u) << "every name once";
    EXPECT_EQ(files["smoke.dds"], 3);
    // 124 entries less the two repeats of smoke.dds: no other file is shared.
    EXPECT_EQ(files.size(), 122u);

    // In flags, 2 marks a plain picture without a texture, 1 a texture with mipmaps and 0 one
    // without, as the loading test below confirms.
    struct Case {
        size_t index;
        const char* name;
        const char* file;
        int request;
        int flags;
    };
    const int screen = TextureTable::kRequestScreen;
    // Positions matter as well as names, because LoadRange picks entries by index. An entry
    // inserted in the table shifts the cases after it.
    const Case cases[] = {
        {0, "splash", "splashfull.jpg", screen, 2},
        {1, "bgmainmenu.jpg", "bgmainmenu.jpg", screen, 2},
        {2, "menu_cursor", "CyrsSeawrath-1.dds", 200, 0},
        {3, "game_cursor", "CyrsSeawrath-2.dds", 200, 0},
        {4, "menu\\1_Galley70x75.dds", "menu\\1_Galley70x75.dds", 200, 0},
        {7, "menu\\1_Yahta.dds", "menu\\1_Yahta.dds", 200, 0},
        {15, "Menu\\combo_button_left.dds", "Menu\\combo_button_left.dds", 200, 0},
        {23, "Menu\\GameMenu_sand.dds", "Menu\\GameMenu_sand.dds", 200, 0},
        {37, "Menu\\GameMenu_flag_france.dds", "Menu\\GameMenu_flag_france.dds", 200, 0},
        {43, "menu\\High Scores.dds", "menu\\High Scores.dds", 200, 0},
        {56, "menu\\Rules.155x256.dds", "menu\\Rules.155x256.dds", 200, 0},
        {57, "menu\\splash-victory.jpg", "menu\\splash-victory.jpg", screen, 2},
        {58, "menu\\splash-losing.jpg", "menu\\splash-losing.jpg", screen, 2},
        {59, "menu\\settings_font_18.dds", "menu\\settings_font_18.dds", 200, 0},
        {75, "menu\\flag-box.256x45dds.dds", "menu\\flag-box.256x45dds.dds", 200, 0},
        {76, "smokeblast", "smoke.dds", 200, 1},
        {80, "drop", "drop.dds", 200, 0},
        {81, "sky", "sky.jpg", 102, 1},
        {85, "land", "land.jpg", 100, 1},
        {87, "gull", "gull.jpg", 200, 1},
        {88, "glitter", "glitter.dds", 200, 0},
        {96, "field-select", "select.dds", 200, 1},
        {98, "field-miss", "miss.dds", 200, 1},
        {99, "Fin", "FinFull.jpg", screen, 2},
        {100, "tinyship0", "tinyship\\spain.dds", 200, 1},
        {103, "largeship0", "largeship\\spain.dds", 200, 1},
        {112, "tinyship3", "tinyship\\england.dds", 200, 1},
        {123, "largeship5", "largeship\\neutral.dds", 200, 1},
    };
    for (const Case& c : cases) {
        const TextureEntry& entry = table[c.index];
        EXPECT_EQ(entry.name, c.name) << c.index;
        EXPECT_EQ(entry.file, c.file) << c.index;
        EXPECT_EQ(entry.request, c.request) << c.index;
        EXPECT_EQ(entry.flags, c.flags) << c.index;
    }
    int capitalFolders = 0;
    // Searching backwards from position 0 can match only at the start, so this counts names that
    // begin with a capital "Menu\". Lookups tell it apart from "menu\".
    for (const TextureEntry& entry : table) capitalFolders += entry.name.rfind("Menu\\", 0) == 0;
    EXPECT_EQ(capitalFolders, 8);
}

TEST(TextureTableEntries, RenderTargetIsTheLargestPowerOfTwoBelowTheScreen)
{
    // The power must be strictly below the screen side: 1024 gives 512 and 1025 gives 1024. The
    // result stops at 1024 for large screens and at 1 for the smallest.
    const std::pair<DWORD, DWORD> cases[] = {{640, 512}, {480, 256}, {800, 512}, {600, 512}, {1024, 512},
        {768, 512}, {1025, 1024}, {4096, 1024}, {64, 32}, {2, 1}, {1, 1}};
    for (auto [screen, side] : cases) EXPECT_EQ(TextureTable::RenderTargetSide(screen), side) << screen;
}

class TextureTableLoad : public testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<testing_device::Display>(640, 480);
        ASSERT_TRUE(display->Ok()) << display->Error();
        ASSERT_GE(textures.Init(display->DirectDraw(), display->Device()), 0);
        // DirectDraw checks dwSize, so it has to be set before the call.
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_GE(display->BackBuffer()->GetSurfaceDesc(&desc), 0);
        screenFormat = ClassifyPixelFormat(&desc.ddpfPixelFormat);
        ASSERT_NE(screenFormat, 0);
    }

    // Declared before the manager and so destroyed after it: the textures go while their device
    // still exists.
    std::unique_ptr<testing_device::Display> display;
    CTexManager6 textures;
    int screenFormat = 0;
};

TEST_F(TextureTableLoad, AllEntriesLoadFromTheGeneratedArchive)
{
    MelkVFS::CFileSystem files;
    const std::string archive = std::string(BRINEWAR_BINARY_DIR) + "/bin/resources";
    ASSERT_GE(files.Mount(archive.c_str()), 0) << archive;
    ASSERT_TRUE(files.IsArchive());
    EXPECT_TRUE(TextureTable::LoadTextures(
        textures, files, screenFormat, nullptr, display->BackBuffer(), 640, 480, display->ZBuffer()));

    for (const TextureEntry& entry : TextureTable::Entries()) {
        const TexRecord* record = textures.Find(entry.name.c_str());
        ASSERT_NE(record, nullptr) << entry.name << " from " << entry.file;
        // Comparing two truth values checks both directions: flag 2 must have no texture, and
        // every other entry must have one.
        EXPECT_EQ(record->texture == nullptr, entry.flags == 2) << entry.name << ": plain pictures have no texture";
        EXPECT_EQ((record->flags & TEXFLAG_MIPMAP) != 0, entry.flags == 1) << entry.name;
        // Screen pictures take the back buffer's format. For request 200 any known format will do,
        // and the other requests, such as 102 for the sky, are not checked here.
        if (entry.request == TextureTable::kRequestScreen) {
            EXPECT_EQ(record->format, DWORD(screenFormat)) << entry.name;
        } else if (entry.request == 200) {
            EXPECT_GT(record->format, 0u) << entry.name;
        }
    }
    EXPECT_NE(textures.Find("smokeblast"), textures.Find("smokeemit")) << "one texture per name";
    EXPECT_EQ(textures.Find("menu\\high scores.dds"), nullptr) << "names match with their case";

    // The loading picture was stretched over the screen; the reflection target is sized from it.
    IDirectDrawSurface4* splash = textures.GetSurface("splash");
    const DWORD w = textures.GetWidth("splash"), h = textures.GetHeight("splash");
    for (auto [x, y] : {std::pair<DWORD, DWORD>{0, 0}, {320, 240}, {639, 479}}) {  // texel under each centre
        DWORD shown = 0, picture = 0;
        ASSERT_TRUE(testing_device::ReadPixel(display->BackBuffer(), x, y, shown));
        // The centre of screen pixel x lies at (2x + 1) / 1280 of the width. In a picture 1024
        // wide, x = 320 reads texel 641 * 1024 / 1280 = 512. The height works the same way over
        // 960.
        ASSERT_TRUE(testing_device::ReadPixel(splash, (2 * x + 1) * w / 1280, (2 * y + 1) * h / 960, picture));
        // Only the colour bits are compared, as the top byte carries none.
        EXPECT_EQ(shown & 0xFFFFFF, picture & 0xFFFFFF) << x << ", " << y;
    }
    // The largest powers of two below 640 and 480.
    EXPECT_EQ(textures.GetWidth("render"), 512u);
    EXPECT_EQ(textures.GetHeight("render"), 256u);
    EXPECT_NE(textures.Find("render")->zbuffer, nullptr);
}

TEST_F(TextureTableLoad, AMissingFileIsReportedAndTheRestStillLoads)
{
    // A folder holding only two of the scene textures.
    TempFolder folder("textures_missing");
    const std::filesystem::path source = std::filesystem::path(BRINEWAR_BINARY_DIR) / "resources_src";
    for (const char* name : {"smoke.dds", "castle.jpg"})
        std::filesystem::copy_file(source / name, folder.Path() / name);
    MelkVFS::CFileSystem files;
    ASSERT_GE(files.Mount(folder.Path().string().c_str()), 0);

    const TextureEntry* gull = Named("gull");
    ASSERT_NE(gull, nullptr);
    // Each capture has to be ended by GetCapturedStderr before the next one can start.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(TextureTable::LoadTextureFile(textures, files, *gull, screenFormat));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: cannot open the texture file gull.jpg"),
        std::string::npos);

    testing::internal::CaptureStderr();
    // One failed entry makes the result false but does not end the loop. The output is captured
    // only to keep the expected errors out of the log.
    EXPECT_FALSE(TextureTable::LoadRange(textures, files, screenFormat, 0, TextureTable::kEntryCount));
    testing::internal::GetCapturedStderr();
    // The first 76 entries fail before smokeblast is reached, and the three smoke names all load
    // from the one copied file.
    for (const char* name : {"smokeblast", "smokeemit", "smokesmoking", "castle"})
        EXPECT_NE(textures.Find(name), nullptr) << name << " loads after the failed entries before it";
    EXPECT_EQ(textures.Find("gull"), nullptr);
    EXPECT_EQ(textures.Find("largeship5"), nullptr);

    // A file that opens but does not decode is skipped without a report.
    TempFolder::Write((folder.Path() / "gull.jpg").string(), "not a picture", 13);
    // True means that the file could be opened, not that a texture was made, so only Find tells
    // whether it is there.
    EXPECT_TRUE(TextureTable::LoadTextureFile(textures, files, *gull, screenFormat));
    EXPECT_EQ(textures.Find("gull"), nullptr);
}

TEST_F(TextureTableLoad, ReflectionViewportAndLightsAreMadeAnewOnEachCreate)
{
    ReflectionObjects objects;
    objects.Create(display->Direct3D(), display->Device(), display->Viewport(), 512, 256);
    ASSERT_NE(objects.m_pViewport, nullptr);
    D3DVIEWPORT2 viewport{};
    viewport.dwSize = sizeof viewport;
    ASSERT_GE(objects.m_pViewport->GetViewport2(&viewport), 0);
    EXPECT_EQ(viewport.dwX, 0u);
    EXPECT_EQ(viewport.dwWidth, 512u);
    EXPECT_EQ(viewport.dwHeight, 256u);
    // The clip volume runs from -1 to 1 across and from 1 downwards, which is why the width is 2.
    EXPECT_FLOAT_EQ(viewport.dvClipX, -1.0f);
    EXPECT_FLOAT_EQ(viewport.dvClipY, 1.0f);
    EXPECT_FLOAT_EQ(viewport.dvClipWidth, 2.0f);
    EXPECT_FLOAT_EQ(viewport.dvMaxZ, 1.0f);
    for (IDirect3DLight* light : objects.m_apLights) {
        ASSERT_NE(light, nullptr);
        D3DLIGHT2 read{};
        read.dwSize = sizeof read;
        ASSERT_GE(light->GetLight(&read), 0);
        EXPECT_EQ(read.dltType, D3DLIGHT_DIRECTIONAL);
        EXPECT_FLOAT_EQ(read.dcvColor.g, 1.0f);
        EXPECT_FLOAT_EQ(read.dcvColor.a, 0.0f);
        EXPECT_FLOAT_EQ(read.dvDirection.y, -1.0f);
        EXPECT_FLOAT_EQ(read.dvDirection.z, -1.0f);
        // Without the active flag a light adds nothing until it is switched on.
        EXPECT_EQ(read.dwFlags, 0u) << "made switched off";
    }
    // A restore makes them again; the old ones are released, not kept.
    IDirect3DViewport3* first = objects.m_pViewport;
    // The test's own reference keeps the pointer valid after Create lets the viewport go. The
    // later Release then returns 0 only if nobody else still holds it.
    first->AddRef();
    objects.Create(display->Direct3D(), display->Device(), display->Viewport(), 512, 512);
    EXPECT_EQ(first->Release(), 0u) << "the first viewport is no longer held";
    EXPECT_NE(objects.m_pViewport, nullptr);
    objects.Release();
    // Release also clears the pointers, so none is left to a freed object.
    EXPECT_EQ(objects.m_pViewport, nullptr);
    EXPECT_EQ(objects.m_apLights[1], nullptr);
}

}  // namespace

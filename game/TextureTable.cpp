/*
 * Builds one fixed table of texture entries and loads it into the texture manager, so that the
 * GUI, the scene and the ships can look their pictures up by name. The table is assembled on first
 * use from the constant lists below, and each entry's file is opened and its bytes handed over
 * with a format request and a kind flag. Order matters: the loading picture has to be registered
 * before it can be stretched over the two surfaces, and the rest follows while it shows. The
 * render target comes last.
 */
#include "game/TextureTable.h"

#include "framework/CLog.h"
#include "framework/CTexManager6.h"
#include "vfs/MelkVFS.h"

namespace {

const int kAlpha = 200;      // deepest format with alpha
const int kOpaque = 100;     // deepest format without alpha
const int kOpaque32 = 102;   // four bytes per pixel, no alpha
// Not a real format: LoadTextureFile swaps it for the screen format its caller passes in.
const int kScreen = TextureTable::kRequestScreen;

// GUI pictures whose name is their file; the GUI looks them up spelt exactly so.
const char* const kGuiPart1[] = {"menu\\1_Galley70x75.dds", "menu\\1_Galleon.dds", "menu\\1_Carrack.dds",
    "menu\\1_Yahta.dds", "menu\\about.dds", "menu\\About165x256.dds", "menu\\bg_for_scroller.dds",
    "menu\\bg_for_scroller_center.dds", "menu\\bg_for_list.dds", "menu\\bg.dds", "menu\\Combo_box.dds",
    "Menu\\combo_button_left.dds", "Menu\\combo_button_right.dds", "menu\\down_button.dds", "menu\\edit_bg.dds",
    "menu\\element-scroller.dds", "menu\\exit.dds", "menu\\font.dds", "menu\\GameMenu.dds", "Menu\\GameMenu_sand.dds",
    "menu\\GameMenu_menu_button.dds", "menu\\GameMenu_help_button.dds", "menu\\GameMenu_fleet_button.dds",
    "menu\\GameMenu_map_button.dds", "menu\\GameMenu_topview_button.dds", "menu\\GameMenu_sideview_button.dds",
    "menu\\GameMenu_compassarrow.dds", "menu\\GameMenu_compassglass.dds", "menu\\GameMenu_map.dds",
    "Menu\\GameMenu_flag_spain.dds", "Menu\\GameMenu_flag_portugal.dds", "Menu\\GameMenu_flag_holland.dds",
    "Menu\\GameMenu_flag_england.dds", "Menu\\GameMenu_flag_france.dds", "menu\\GameMenu_map_miss.dds",
    "menu\\GameMenu_map_striked.dds", "menu\\GameMenu_map_ship.dds", "menu\\GameMenu_map_select.dds",
    "menu\\GameMenu_mapclose_button.dds", "menu\\High Scores.dds", "menu\\Next-Back.dds", "menu\\NewGame.dds",
    "menu\\Options.dds", "menu\\paper.dds", "menu\\PointShad560x128.dds", "menu\\Pointer560x128.dds",
    "menu\\Pointer-light100x100.dds", "menu\\PlayField.jpg", "menu\\Resume.dds", "menu\\radiobuttons.dds",
    "menu\\rules-1.dds", "menu\\rules-2.dds", "menu\\Rules.155x256.dds"};
// Kept apart from the GUI lists because these go in with the screen's format and flag 2, as plain
// pictures to blit from.
const char* const kEndPictures[] = {"menu\\splash-victory.jpg", "menu\\splash-losing.jpg"};
const char* const kGuiPart2[] = {"menu\\settings_font_18.dds", "menu\\settings_font_24.dds",
    "menu\\under_ship_filling.dds", "menu\\under_ship_filling2.dds", "menu\\under_ship_bg_blue.dds",
    "menu\\under_ship_bg_red.dds", "menu\\under_ship_bg.dds", "menu\\up_button.dds", "menu\\wind-list.dds",
    "menu\\windRose.dds", "menu\\flags\\Fl-Spain.dds", "menu\\flags\\Fl-Portugal.dds", "menu\\flags\\Fl-Holland.dds",
    "menu\\flags\\Fl-England.dds", "menu\\flags\\Fl-France.dds", "menu\\flags\\Fl-None.dds",
    "menu\\flag-box.256x45dds.dds"};

// One row of the scene list. A file may serve several names: smoke.dds stands in three rows, and
// each row is loaded as an entry of its own.
struct SceneTexture {
    const char* name;
    const char* file;
    int request;
    int flags;
};
const SceneTexture kScene[] = {
    {"smokeblast", "smoke.dds", kAlpha, 1},
    {"smokeemit", "smoke.dds", kAlpha, 1},
    {"smokeshoot", "smoke-2.dds", kAlpha, 1},
    {"smokesmoking", "smoke.dds", kAlpha, 1},
    {"drop", "drop.dds", kAlpha, 0},
    {"sky", "sky.jpg", kOpaque32, 1},
    {"sky_reflection", "sky-reflex.dds", kAlpha, 1},
    {"alpha01", "alpha001.dds", kAlpha, 1},
    {"alpha02", "alpha002.dds", kAlpha, 1},
    {"land", "land.jpg", kOpaque, 1},
    {"castle", "castle.jpg", kOpaque, 1},
    {"gull", "gull.jpg", kAlpha, 1},
    {"glitter", "glitter.dds", kAlpha, 0},
    {"fire", "fire2.dds", kAlpha, 1},
    {"tinyshipbroken", "tinyship\\broken.dds", kAlpha, 1},
    {"smallshipbroken", "smallship\\broken.dds", kAlpha, 1},
    {"mediumshipbroken", "mediumship\\broken.dds", kAlpha, 1},
    {"largeshipbroken", "largeship\\broken.dds", kAlpha, 1},
    {"field-green", "field-green.dds", kAlpha, 1},
    {"field-red", "field-red.dds", kAlpha, 1},
    {"field-select", "select.dds", kAlpha, 1},
    {"field-defeat", "defeat.dds", kAlpha, 1},
    {"field-miss", "miss.dds", kAlpha, 1},
};

// Nation index order of the ship textures: 0 Spain ... 5 neutral.
const char* const kNationFiles[] = {"spain", "portugal", "holland", "england", "france", "neutral"};
// Each string is used twice: as the start of the texture name and as the directory of its file.
const char* const kShipClasses[] = {"tinyship", "smallship", "mediumship", "largeship"};

// The lists add up to 4 + 53 + 2 + 17 + 23 + 1 + 24 = 124 entries, which is kEntryCount.
// LoadTextures stops at that constant, so entries added here without raising it would not be
// loaded.
std::vector<TextureEntry> BuildTable()
{
    std::vector<TextureEntry> table;
    auto add = [&table](std::string name, std::string file, int request, int flags) {
        table.push_back({std::move(name), std::move(file), request, 0, flags});
    };
    // Must stay at index 0: LoadTextures loads the range [0, 1) alone and then shows "splash".
    add("splash", "splashfull.jpg", kScreen, 2);
    add("bgmainmenu.jpg", "bgmainmenu.jpg", kScreen, 2);
    add("menu_cursor", "CyrsSeawrath-1.dds", kAlpha, 0);
    add("game_cursor", "CyrsSeawrath-2.dds", kAlpha, 0);
    for (const char* name : kGuiPart1) add(name, name, kAlpha, 0);
    for (const char* name : kEndPictures) add(name, name, kScreen, 2);
    for (const char* name : kGuiPart2) add(name, name, kAlpha, 0);
    for (const SceneTexture& t : kScene) add(t.name, t.file, t.request, t.flags);
    add("Fin", "FinFull.jpg", kScreen, 2);
    // Six nations by four classes give 24 entries. Nation 3 with "mediumship" becomes the name
    // "mediumship3" and the file "mediumship\england.dds", so the order of kNationFiles fixes
    // which number means which nation.
    for (int nation = 0; nation < 6; ++nation)
        for (const char* shipClass : kShipClasses)
            add(shipClass + std::to_string(nation), std::string(shipClass) + "\\" + kNationFiles[nation] + ".dds",
                kAlpha, 1);
    return table;
}

}  // namespace

const std::vector<TextureEntry>& TextureTable::Entries()
{
    // Built on the first call only; later calls return the same vector, so references to it stay
    // valid between calls.
    static const std::vector<TextureEntry> table = BuildTable();
    return table;
}

bool TextureTable::LoadTextureFile(CTexManager6& textures, MelkVFS::CFileSystem& files, const TextureEntry& entry,
    int screenFormat)
{
    MelkVFS::CFile file;
    if (files.Open(entry.file.c_str(), &file) < 0) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "ERROR: cannot open the texture file " + entry.file);
        return false;
    }
    // Resolved at load time, since the static table cannot know the display's format. Other
    // requests pass through unchanged.
    const int request = entry.request == kRequestScreen ? screenFormat : entry.request;
    textures.LoadTexture(entry.name.c_str(), file.GetData(), file.GetSize(), request, static_cast<DWORD>(entry.memory),
        static_cast<DWORD>(entry.flags), TexSource{&files, entry.file});
    return true;
}

bool TextureTable::LoadRange(CTexManager6& textures, MelkVFS::CFileSystem& files, int screenFormat, size_t first,
    size_t last)
{
    const std::vector<TextureEntry>& table = Entries();
    bool allOpened = true;
    // The load stands on the left of &&, so an earlier failure does not skip the files after it.
    // The bound on table.size() makes a too large `last` harmless, and first >= last loads nothing
    // and returns true.
    for (size_t i = first; i < last && i < table.size(); ++i)
        allOpened = LoadTextureFile(textures, files, table[i], screenFormat) && allOpened;
    return allOpened;
}

bool TextureTable::LoadTextures(CTexManager6& textures, MelkVFS::CFileSystem& files, int screenFormat,
    IDirectDrawSurface4* primary, IDirectDrawSurface4* backBuffer, DWORD width, DWORD height,
    IDirectDrawSurface4* zbuffer)
{
    bool allOpened = LoadRange(textures, files, screenFormat, 0, 1);
    ShowSplash(textures, primary, width, height);
    ShowSplash(textures, backBuffer, width, height);
    // Called before allOpened is tested, so the remaining entries load even when the splash file
    // could not be opened.
    allOpened = LoadRange(textures, files, screenFormat, 1, kEntryCount) && allOpened;
    CreateRenderTarget(textures, width, height, zbuffer);
    return allOpened;
}

// Doubles while the result stays below the screen side: 800 gives 512, 1024 also gives 512 because
// the comparison is strict, and 1280 gives 1024, the upper limit. Sides of 0 to 2 give 1.
DWORD TextureTable::RenderTargetSide(DWORD screenSide)
{
    DWORD side = 1;
    while (side < 1024 && side * 2 < screenSide) side *= 2;
    return side;
}

// Each side is rounded on its own, so the target need not be square: a 1280 x 1024 screen gives
// 1024 x 512.
bool TextureTable::CreateRenderTarget(CTexManager6& textures, DWORD screenWidth, DWORD screenHeight,
    IDirectDrawSurface4* zbuffer)
{
    if (textures.CreateTexture("render", RenderTargetSide(screenWidth), RenderTargetSide(screenHeight),
            kRenderTargetFormat, 1, TEXFLAG_RENDERTARGET) == nullptr)
        return false;
    // Attached by name, so the texture has to be registered first. Any non-negative HRESULT counts
    // as success.
    return textures.AttachZBuffer("render", zbuffer) >= 0;
}

void TextureTable::ShowSplash(CTexManager6& textures, IDirectDrawSurface4* target, DWORD width, DWORD height)
{
    IDirectDrawSurface4* splash = textures.GetSurface("splash");
    // Without the picture or the surface there is nothing to draw, and loading goes on regardless.
    if (splash == nullptr || target == nullptr) return;
    RECT source = {0, 0, static_cast<LONG>(textures.GetWidth("splash")), static_cast<LONG>(textures.GetHeight("splash"))};
    RECT dest = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    // Blt scales the source rectangle to the destination, so the picture fills the surface
    // whatever its proportions. DDBLT_WAIT makes the call wait for a busy blitter instead of
    // returning at once with an error.
    target->Blt(&dest, splash, &source, DDBLT_WAIT, nullptr);
}

// The game's texture table: every name it registers, the file it loads under that name (as the
// game writes it: '\\' separated, capitals kept), the pixel-format request and flags it loads with, and
// the picture size this tool paints. Header-only so that the archive test reads the same list.
#pragma once

#include <string>
#include <vector>

namespace resgen {

// Keeps the list of pictures as plain data and maps their file names to paths on disk. Each row
// ties a registered name to a file, to the way it is loaded and to the size it is painted at.
// TextureTable builds the rows once and gives every caller the same vector; TextureDiskName takes
// the file column of a row and returns the path for it. Names and files are separate columns
// because several names can share one picture, and because the file keeps the spelling that the
// painters compare against.
struct TextureEntry {
    // The key the texture is registered under. For most menu pictures it repeats the file, but it
    // need not: "splash" stands for splashfull.jpg. Ship names are built from the class and the
    // nation number, so "mediumship3" is mediumship\england.dds, and 5 is the neutral ship. The
    // pointer refers to a string literal and stays valid for the whole run.
    const char* name;
    // Not unique: smoke.dds is listed under smokeblast, smokeemit and smokesmoking, so a walk over
    // the table meets it three times. The spelling matters, because PaintScreenPicture compares it
    // letter by letter, with the backslash and the capitals of menu\PlayField.jpg.
    const char* file;
    // The extension does not tell the request: PlayField.jpg and gull.jpg ask for 200, land.jpg
    // and castle.jpg for 100 and sky.jpg for 102. The five full-screen pictures use kScreenFormat,
    // and they are also the ones with flags 2.
    int request;   // 200 with alpha, 100 / 102 without, kScreenFormat the screen's own
    // Entries with 1 have sides that are powers of two, so each level of the chain halves exactly:
    // the sky goes from 1024 by 256 to 512 by 128 and so on. Keep to this when adding one; odd
    // sizes such as 70 by 75 or 370 by 210 appear only with 0.
    int flags;     // 0 texture, 1 with a mip chain, 2 plain picture
    // Zero stands in the three font entries, menu\font.dds and the two settings fonts, and their
    // height is zero too. Code that takes sizes from the table has to treat these rows apart
    // instead of making a picture of no size.
    int width;     // 0: set by the font module from its glyphs
    // Numbers in a file name are no guide to the order of the sides: Pointer560x128.dds is 128
    // wide and 560 high, while About165x256.dds is 165 wide and 256 high. These two columns are
    // what counts.
    int height;
};

// Negative, so it cannot be mistaken for one of the numeric requests 100, 102 and 200. It belongs
// in the request column only.
constexpr int kScreenFormat = -1;

// Being inline, the function can be defined in a header that several sources include, and they
// still share a single table. The reference stays good until the program ends, so callers may keep
// it, or pointers to its rows, without copying.
inline const std::vector<TextureEntry>& TextureTable() {
    // Built on the first call, which the language makes safe even when two threads arrive
    // together. The rows are filled by position: name, file, request, flags, width, height. The
    // last four are all plain ints, so swapping two of them compiles without complaint. The ships
    // close the list, four classes for each of six nations, with tiny and small ones at 256 pixels
    // and medium and large ones at 512; their burnt pictures stand further up with the same sizes
    // per class.
    static const std::vector<TextureEntry> table = {
        {"splash", "splashfull.jpg", kScreenFormat, 2, 1024, 768},
        {"bgmainmenu.jpg", "bgmainmenu.jpg", kScreenFormat, 2, 1024, 768},
        {"menu_cursor", "CyrsSeawrath-1.dds", 200, 0, 32, 32},
        {"game_cursor", "CyrsSeawrath-2.dds", 200, 0, 32, 32},
        {"menu\\1_Galley70x75.dds", "menu\\1_Galley70x75.dds", 200, 0, 70, 75},
        {"menu\\1_Galleon.dds", "menu\\1_Galleon.dds", 200, 0, 64, 64},
        {"menu\\1_Carrack.dds", "menu\\1_Carrack.dds", 200, 0, 64, 64},
        {"menu\\1_Yahta.dds", "menu\\1_Yahta.dds", 200, 0, 64, 64},
        {"menu\\about.dds", "menu\\about.dds", 200, 0, 512, 512},
        {"menu\\About165x256.dds", "menu\\About165x256.dds", 200, 0, 165, 256},
        {"menu\\bg_for_scroller.dds", "menu\\bg_for_scroller.dds", 200, 0, 8, 8},
        {"menu\\bg_for_scroller_center.dds", "menu\\bg_for_scroller_center.dds", 200, 0, 8, 8},
        {"menu\\bg_for_list.dds", "menu\\bg_for_list.dds", 200, 0, 8, 8},
        {"menu\\bg.dds", "menu\\bg.dds", 200, 0, 256, 256},
        {"menu\\Combo_box.dds", "menu\\Combo_box.dds", 200, 0, 128, 32},
        {"Menu\\combo_button_left.dds", "Menu\\combo_button_left.dds", 200, 0, 32, 96},
        {"Menu\\combo_button_right.dds", "Menu\\combo_button_right.dds", 200, 0, 32, 96},
        {"menu\\down_button.dds", "menu\\down_button.dds", 200, 0, 32, 128},
        {"menu\\edit_bg.dds", "menu\\edit_bg.dds", 200, 0, 128, 32},
        {"menu\\element-scroller.dds", "menu\\element-scroller.dds", 200, 0, 256, 32},
        {"menu\\exit.dds", "menu\\exit.dds", 200, 0, 128, 256},
        {"menu\\font.dds", "menu\\font.dds", 200, 0, 0, 0},
        {"menu\\GameMenu.dds", "menu\\GameMenu.dds", 200, 0, 1024, 128},
        {"Menu\\GameMenu_sand.dds", "Menu\\GameMenu_sand.dds", 200, 0, 16, 64},
        {"menu\\GameMenu_menu_button.dds", "menu\\GameMenu_menu_button.dds", 200, 0, 128, 192},
        {"menu\\GameMenu_help_button.dds", "menu\\GameMenu_help_button.dds", 200, 0, 128, 192},
        {"menu\\GameMenu_fleet_button.dds", "menu\\GameMenu_fleet_button.dds", 200, 0, 128, 192},
        {"menu\\GameMenu_map_button.dds", "menu\\GameMenu_map_button.dds", 200, 0, 128, 192},
        {"menu\\GameMenu_topview_button.dds", "menu\\GameMenu_topview_button.dds", 200, 0, 64, 224},
        {"menu\\GameMenu_sideview_button.dds", "menu\\GameMenu_sideview_button.dds", 200, 0, 64, 224},
        {"menu\\GameMenu_compassarrow.dds", "menu\\GameMenu_compassarrow.dds", 200, 0, 128, 128},
        {"menu\\GameMenu_compassglass.dds", "menu\\GameMenu_compassglass.dds", 200, 0, 128, 128},
        {"menu\\GameMenu_map.dds", "menu\\GameMenu_map.dds", 200, 0, 370, 210},
        {"Menu\\GameMenu_flag_spain.dds", "Menu\\GameMenu_flag_spain.dds", 200, 0, 128, 64},
        {"Menu\\GameMenu_flag_portugal.dds", "Menu\\GameMenu_flag_portugal.dds", 200, 0, 128, 64},
        {"Menu\\GameMenu_flag_holland.dds", "Menu\\GameMenu_flag_holland.dds", 200, 0, 128, 64},
        {"Menu\\GameMenu_flag_england.dds", "Menu\\GameMenu_flag_england.dds", 200, 0, 128, 64},
        {"Menu\\GameMenu_flag_france.dds", "Menu\\GameMenu_flag_france.dds", 200, 0, 128, 64},
        {"menu\\GameMenu_map_miss.dds", "menu\\GameMenu_map_miss.dds", 200, 0, 16, 16},
        {"menu\\GameMenu_map_striked.dds", "menu\\GameMenu_map_striked.dds", 200, 0, 16, 16},
        {"menu\\GameMenu_map_ship.dds", "menu\\GameMenu_map_ship.dds", 200, 0, 16, 16},
        {"menu\\GameMenu_map_select.dds", "menu\\GameMenu_map_select.dds", 200, 0, 16, 16},
        {"menu\\GameMenu_mapclose_button.dds", "menu\\GameMenu_mapclose_button.dds", 200, 0, 16, 64},
        {"menu\\High Scores.dds", "menu\\High Scores.dds", 200, 0, 256, 256},
        {"menu\\Next-Back.dds", "menu\\Next-Back.dds", 200, 0, 256, 32},
        {"menu\\NewGame.dds", "menu\\NewGame.dds", 200, 0, 256, 256},
        {"menu\\Options.dds", "menu\\Options.dds", 200, 0, 256, 256},
        {"menu\\paper.dds", "menu\\paper.dds", 200, 0, 256, 256},
        {"menu\\PointShad560x128.dds", "menu\\PointShad560x128.dds", 200, 0, 128, 560},
        {"menu\\Pointer560x128.dds", "menu\\Pointer560x128.dds", 200, 0, 128, 560},
        {"menu\\Pointer-light100x100.dds", "menu\\Pointer-light100x100.dds", 200, 0, 100, 100},
        {"menu\\PlayField.jpg", "menu\\PlayField.jpg", 200, 0, 360, 360},
        {"menu\\Resume.dds", "menu\\Resume.dds", 200, 0, 128, 256},
        {"menu\\radiobuttons.dds", "menu\\radiobuttons.dds", 200, 0, 32, 64},
        {"menu\\rules-1.dds", "menu\\rules-1.dds", 200, 0, 1024, 512},
        {"menu\\rules-2.dds", "menu\\rules-2.dds", 200, 0, 1024, 512},
        {"menu\\Rules.155x256.dds", "menu\\Rules.155x256.dds", 200, 0, 155, 256},
        {"menu\\splash-victory.jpg", "menu\\splash-victory.jpg", kScreenFormat, 2, 1024, 768},
        {"menu\\splash-losing.jpg", "menu\\splash-losing.jpg", kScreenFormat, 2, 1024, 768},
        {"menu\\settings_font_18.dds", "menu\\settings_font_18.dds", 200, 0, 0, 0},
        {"menu\\settings_font_24.dds", "menu\\settings_font_24.dds", 200, 0, 0, 0},
        {"menu\\under_ship_filling.dds", "menu\\under_ship_filling.dds", 200, 0, 32, 32},
        {"menu\\under_ship_filling2.dds", "menu\\under_ship_filling2.dds", 200, 0, 32, 32},
        {"menu\\under_ship_bg_blue.dds", "menu\\under_ship_bg_blue.dds", 200, 0, 64, 64},
        {"menu\\under_ship_bg_red.dds", "menu\\under_ship_bg_red.dds", 200, 0, 64, 64},
        {"menu\\under_ship_bg.dds", "menu\\under_ship_bg.dds", 200, 0, 64, 64},
        {"menu\\up_button.dds", "menu\\up_button.dds", 200, 0, 32, 128},
        {"menu\\wind-list.dds", "menu\\wind-list.dds", 200, 0, 8, 8},
        {"menu\\windRose.dds", "menu\\windRose.dds", 200, 0, 64, 64},
        {"menu\\flags\\Fl-Spain.dds", "menu\\flags\\Fl-Spain.dds", 200, 0, 128, 64},
        {"menu\\flags\\Fl-Portugal.dds", "menu\\flags\\Fl-Portugal.dds", 200, 0, 128, 64},
        {"menu\\flags\\Fl-Holland.dds", "menu\\flags\\Fl-Holland.dds", 200, 0, 128, 64},
        {"menu\\flags\\Fl-England.dds", "menu\\flags\\Fl-England.dds", 200, 0, 128, 64},
        {"menu\\flags\\Fl-France.dds", "menu\\flags\\Fl-France.dds", 200, 0, 128, 64},
        {"menu\\flags\\Fl-None.dds", "menu\\flags\\Fl-None.dds", 200, 0, 128, 64},
        {"menu\\flag-box.256x45dds.dds", "menu\\flag-box.256x45dds.dds", 200, 0, 256, 45},
        {"smokeblast", "smoke.dds", 200, 1, 128, 128},
        {"smokeemit", "smoke.dds", 200, 1, 128, 128},
        {"smokeshoot", "smoke-2.dds", 200, 1, 128, 128},
        {"smokesmoking", "smoke.dds", 200, 1, 128, 128},
        {"drop", "drop.dds", 200, 0, 32, 32},
        {"sky", "sky.jpg", 102, 1, 1024, 256},
        {"sky_reflection", "sky-reflex.dds", 200, 1, 512, 128},
        {"alpha01", "alpha001.dds", 200, 1, 256, 256},
        {"alpha02", "alpha002.dds", 200, 1, 256, 256},
        {"land", "land.jpg", 100, 1, 512, 512},
        {"castle", "castle.jpg", 100, 1, 256, 256},
        {"gull", "gull.jpg", 200, 1, 128, 128},
        {"glitter", "glitter.dds", 200, 0, 64, 16},
        {"fire", "fire2.dds", 200, 1, 128, 128},
        {"tinyshipbroken", "tinyship\\broken.dds", 200, 1, 256, 256},
        {"smallshipbroken", "smallship\\broken.dds", 200, 1, 256, 256},
        {"mediumshipbroken", "mediumship\\broken.dds", 200, 1, 512, 512},
        {"largeshipbroken", "largeship\\broken.dds", 200, 1, 512, 512},
        {"field-green", "field-green.dds", 200, 1, 256, 256},
        {"field-red", "field-red.dds", 200, 1, 256, 256},
        {"field-select", "select.dds", 200, 1, 64, 64},
        {"field-defeat", "defeat.dds", 200, 1, 64, 64},
        {"field-miss", "miss.dds", 200, 1, 64, 64},
        {"Fin", "FinFull.jpg", kScreenFormat, 2, 1024, 768},
        {"tinyship0", "tinyship\\spain.dds", 200, 1, 256, 256},
        {"smallship0", "smallship\\spain.dds", 200, 1, 256, 256},
        {"mediumship0", "mediumship\\spain.dds", 200, 1, 512, 512},
        {"largeship0", "largeship\\spain.dds", 200, 1, 512, 512},
        {"tinyship1", "tinyship\\portugal.dds", 200, 1, 256, 256},
        {"smallship1", "smallship\\portugal.dds", 200, 1, 256, 256},
        {"mediumship1", "mediumship\\portugal.dds", 200, 1, 512, 512},
        {"largeship1", "largeship\\portugal.dds", 200, 1, 512, 512},
        {"tinyship2", "tinyship\\holland.dds", 200, 1, 256, 256},
        {"smallship2", "smallship\\holland.dds", 200, 1, 256, 256},
        {"mediumship2", "mediumship\\holland.dds", 200, 1, 512, 512},
        {"largeship2", "largeship\\holland.dds", 200, 1, 512, 512},
        {"tinyship3", "tinyship\\england.dds", 200, 1, 256, 256},
        {"smallship3", "smallship\\england.dds", 200, 1, 256, 256},
        {"mediumship3", "mediumship\\england.dds", 200, 1, 512, 512},
        {"largeship3", "largeship\\england.dds", 200, 1, 512, 512},
        {"tinyship4", "tinyship\\france.dds", 200, 1, 256, 256},
        {"smallship4", "smallship\\france.dds", 200, 1, 256, 256},
        {"mediumship4", "mediumship\\france.dds", 200, 1, 512, 512},
        {"largeship4", "largeship\\france.dds", 200, 1, 512, 512},
        {"tinyship5", "tinyship\\neutral.dds", 200, 1, 256, 256},
        {"smallship5", "smallship\\neutral.dds", 200, 1, 256, 256},
        {"mediumship5", "mediumship\\neutral.dds", 200, 1, 512, 512},
        {"largeship5", "largeship\\neutral.dds", 200, 1, 512, 512},
    };
    // Callers get a const view, so the rows never move or change after the first call.
    return table;
}

// Where a table file lives in the generated tree: '/' separated, with every folder in lower case,
// so that "Menu\\x" and "menu\\y" share one folder (the archive and the loose-file lookup both match
// names without regard to case).
inline std::string TextureDiskName(const std::string& file) {
    // Works on a copy, so the caller's string keeps its backslashes. Each character is replaced by
    // exactly one other, so the length and the positions in it do not change.
    std::string out = file;
    // Has to be found before the loop, which turns the backslashes into '/'. It marks where the
    // folders end and the file's own name begins. Without a folder the result is npos, and the
    // name passes through as it is: CyrsSeawrath-1.dds keeps its capitals.
    size_t lastSlash = out.find_last_of('\\');
    for (size_t i = 0; i < out.size(); ++i) {
        // Separators are dealt with first, wherever they stand; of the remaining characters only
        // the letters A to Z before the last separator are lowered. So
        // Menu\GameMenu_flag_spain.dds becomes menu/GameMenu_flag_spain.dds, and
        // menu\flags\Fl-Spain.dds becomes menu/flags/Fl-Spain.dds. The plain range test does not
        // depend on the locale, and a space, as in High Scores.dds, is left alone.
        if (out[i] == '\\') out[i] = '/';
        else if (lastSlash != std::string::npos && i < lastSlash && out[i] >= 'A' && out[i] <= 'Z')
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    // An empty name comes back empty. The result is a relative path with no leading slash for the
    // names in the table, so the caller puts the root folder in front.
    return out;
}

}  // namespace resgen

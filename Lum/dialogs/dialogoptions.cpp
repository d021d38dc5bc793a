/*
 * Lets the player choose a display mode and two volumes, and keeps that choice in step with the
 * settings file. Each activation reads the files again, fills the combos with the distinct sizes
 * and depths of the listed modes, and remembers which entries are stored. Events from the controls
 * lead to UpdateApplyButton, which compares the present choice with the remembered one. Apply
 * writes the file, has the game reload it and then activates the screen again, so the new values
 * become the stored ones. The combos carry indexes into m_Resolutions and m_Depths, so lists and
 * combos must be rebuilt together.
 */
#include "Lum/dialogs/dialogoptions.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <tinyxml.h>

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lucombo.h"
#include "Lum/controls/lumusicslider.h"
#include "Lum/controls/lusoundslider.h"
#include "Lum/controls/lustatic.h"
#include "Lum/luhost.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"
#include "game/GameSettings.h"
#include "game/LXmlWrapper.h"

namespace {
constexpr D3DCOLOR kLabelColour = 0xFF885600u;

// A decimal integer with optional leading blanks and sign, as "%d" reads it, limited to the int
// range; false when the text does not start with a number.
bool ParseInt(const char* text, int32_t& value) {
    if (!text) return false;
    char* end = nullptr;
    // Parsing stops at the first character that is not a digit, so "12abc" gives 12. When no
    // number was found, end stays at the start of the text and value is left untouched.
    const long long read = std::strtoll(text, &end, 10);
    if (end == text) return false;
    // Limiting before the cast keeps the sign and the order of huge numbers: 99999999999 becomes
    // 2147483647 instead of wrapping.
    value = int32_t(std::clamp<long long>(read, INT_MIN, INT_MAX));
    return true;
}

// The "value" attribute of the first element named `name` inside the root's first `group`.
const char* SettingValue(const TiXmlDocument& document, const char* group, const char* name) {
    // Each missing level passes null on to the next, and ParseInt turns a null text into false, so
    // callers need no checks of their own.
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* parent = root ? root->FirstChildElement(group) : nullptr;
    const TiXmlElement* element = parent ? parent->FirstChildElement(name) : nullptr;
    return element ? element->Attribute("value") : nullptr;
}

bool ReadDocument(TiXmlDocument& document, const std::string& path) {
    return LXmlWrapper::LoadDocument(document, path) && document.RootElement() != nullptr;
}

void ReadVolume(const TiXmlDocument& document, const char* name, int32_t& stored) {
    // A missing or unreadable volume leaves the stored one as it was; a readable one is brought
    // into the range 0 to kMaxVolume.
    int32_t value = 0;
    if (ParseInt(SettingValue(document, "sceneparams", name), value))
        stored = std::clamp(value, 0, GameSettings::kMaxVolume);
}

// Keeps the first of equal items and their order, which becomes the order in the combo. Equality
// includes the index member, so this must run while the indexes are still equal, before the items
// are numbered.
template <typename T>
void RemoveLaterDuplicates(std::vector<T>& list) {
    std::vector<T> kept;
    for (const T& item : list)
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    list.swap(kept);
}

std::string Format(const char* format, int a, int b = 0) {
    // Two ints take at most 11 characters each, so "%d x %d" needs no more than 25 characters and
    // the end mark. A format with one "%d" simply ignores b.
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
}  // namespace

LUDialogOptions::LUDialogOptions(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_OPTIONS, SLIDE_RIGHT) {}

LUDialogOptions::~LUDialogOptions() = default;

HRESULT LUDialogOptions::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pResolution = new LUCombo(ID_RESOLUTION, PermilleRect(198, 113, 362, 161), this);
    AddChild(m_pResolution);
    m_pDepth = new LUCombo(ID_DEPTH, PermilleRect(218, 173, 342, 220), this);
    AddChild(m_pDepth);
    m_pMusic = new LUMusicSlider(ID_MUSIC, PermilleRect(150, 255, 382, 300), this);
    AddChild(m_pMusic);
    m_pSound = new LUSoundSlider(ID_SOUND, PermilleRect(150, 305, 382, 350), this, "Clicks");
    AddChild(m_pSound);
    AddChild(new LUStatic(-1, "menu\\Next-Back.dds", PermilleRect(64, 384, 345, 427), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(78, 378, 182, 415), this, "Button1"));
    m_pApply = new LUButton(ID_APPLY, "", "Apply", 1, PermilleRect(228, 378, 332, 415), this, "Button1");
    AddChild(m_pApply);
    CreateTraced(device, "dialogs\\dialogoptions", 100);
    // No settings have been compared before the first activation, so m_nChanged is still 0 and
    // Apply starts disabled.
    m_pApply->SetEnabled(m_nChanged > 0);
    return S_OK;
}

void LUDialogOptions::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "Options");
    // Captions are placed in design pixels while the controls use thousandths of the screen. The
    // resolution combo runs from 113 to 161 thousandths, which is about 87 to 124 of 768 design
    // pixels, so 104 falls near its middle. Moving a control means converting before moving its
    // caption.
    DrawCaption(device, "Resolution", 0.7f, kLabelColour, 0x10, 50, 104);
    DrawCaption(device, "Color depth", 0.7f, kLabelColour, 0x10, 50, 155);
    DrawCaption(device, "Music", 0.7f, kLabelColour, 0x10, 50, 215);
    DrawCaption(device, "Sound", 0.7f, kLabelColour, 0x10, 50, 255);
}

void LUDialogOptions::OnActivate() {
    LUDialogPaper::OnActivate();
    // The files are read on every visit, so combo choices that were never applied are dropped.
    LoadSettings();
}

bool LUDialogOptions::OnCommand(const LUMessage* message) {
    CBrinewar* game = CBrinewar::GetInstance();
    switch (message->senderId) {
    case ID_BACK:
        if (message->event != LUEVT_CLICK) break;
        // Undoes what the sliders set while they were dragged.
        if (game) game->ApplyVolumes();
        ShowDialog(DLG_MAINMENU);
        break;
    case ID_APPLY:
        if (message->event != LUEVT_CLICK) break;
        // The order matters: the file is written first, then activation reads it back. The choice
        // then equals the stored one and Apply turns off; if nothing was written, the controls
        // return to what the file holds.
        ApplySettings();
        OnActivate();
        if (LUSystem* system = LUSystem::GetInstance()) system->m_bVideoModeChangeRequested = true;
        break;
    case ID_RESOLUTION:
    case ID_DEPTH:
        // The comparison looks only at the present state of the controls, so whatever event a
        // combo sends may trigger it.
        UpdateApplyButton();
        break;
    case ID_SOUND:
    case ID_MUSIC:
        if (message->event == LUEVT_CHANGE) UpdateApplyButton();
        break;
    default:
        break;
    }
    return true;
}

std::string LUDialogOptions::FilePath(const char* name) const {
    const LUHost* host = LUHost::Current();
    // Without a host the files are looked for in the current directory.
    const std::string folder = host ? host->GetExeDir() : std::string(".");
    return PlatformResolvePath((folder + "\\" + name).c_str());
}

bool LUDialogOptions::ReadModes(std::vector<Mode>& modes) const {
    // Cleared before the file is opened, so a failed read leaves an empty list and not the
    // previous modes.
    modes.clear();
    TiXmlDocument document;
    if (!ReadDocument(document, FilePath("videomodes.xml"))) return false;
    for (const TiXmlElement* node = document.RootElement()->FirstChildElement("Mode"); node;
         node = node->NextSiblingElement("Mode")) {
        Mode mode{};
        // A mode without all four numbers cannot be offered.
        if (ParseInt(node->Attribute("id"), mode.id) && ParseInt(node->Attribute("width"), mode.width) &&
            ParseInt(node->Attribute("height"), mode.height) && ParseInt(node->Attribute("colordepth"), mode.depth))
            modes.push_back(mode);
    }
    return true;
}

void LUDialogOptions::LoadSettings() {
    // Combos and lists are emptied together because the item data of the combos are indexes into
    // the lists. If a file cannot be read, all of them stay empty and Apply cannot be enabled.
    m_pResolution->Clear();
    m_pDepth->Clear();
    m_Resolutions.clear();
    m_Depths.clear();
    m_Modes.clear();
    m_nStoredResolution = 0;
    m_nStoredDepth = 0;

    TiXmlDocument settings;
    if (ReadDocument(settings, FilePath("settings.xml"))) {
        int32_t modeId = 0;
        if (!ParseInt(SettingValue(settings, "video", "videomode"), modeId)) modeId = 0;
        // The stored volumes are not reset above, so a value missing from the file keeps the one
        // from the last visit.
        ReadVolume(settings, "soundvolume", m_nStoredSound);
        ReadVolume(settings, "musicvolume", m_nStoredMusic);
        m_pMusic->SetValueAndThumb(m_nStoredMusic);
        m_pSound->SetValueAndThumb(m_nStoredSound);

        if (ReadModes(m_Modes)) {
            // Forgotten on every visit, so a mode id that matches nothing selects the first items.
            const Mode* stored = nullptr;
            // For modes 640 x 480 x 16, 640 x 480 x 32 and 800 x 600 x 16 with the third one
            // stored, the combos get two sizes and two depths, and the stored indexes become 1 and
            // 0. If several modes share the stored id, the last of them counts.
            for (const Mode& mode : m_Modes) {
                // The index is 0 for every entry at this point so that equal sizes compare equal;
                // the final numbers are given after the duplicates are gone.
                m_Resolutions.push_back({0, mode.width, mode.height});
                m_Depths.push_back({0, mode.depth});
                if (mode.id == modeId) stored = &mode;
            }
            RemoveLaterDuplicates(m_Resolutions);
            RemoveLaterDuplicates(m_Depths);
            for (size_t i = 0; i < m_Resolutions.size(); ++i) {
                Resolution& r = m_Resolutions[i];
                // Position in the list, index and item data are the same number from here on,
                // which ChosenMode relies on.
                r.index = int32_t(i);
                m_pResolution->AddItem(Format("%d x %d", r.width, r.height), r.index);
                if (stored && r.width == stored->width && r.height == stored->height) m_nStoredResolution = r.index;
            }
            for (size_t i = 0; i < m_Depths.size(); ++i) {
                Depth& d = m_Depths[i];
                d.index = int32_t(i);
                m_pDepth->AddItem(Format("%d", d.depth), d.index);
                if (stored && d.depth == stored->depth) m_nStoredDepth = d.index;
            }
            m_pResolution->SelectByData(m_nStoredResolution);
            m_pDepth->SelectByData(m_nStoredDepth);
        }
    }
    // Runs even when a file could not be read, so Apply never keeps its state from the visit
    // before.
    UpdateApplyButton();
}

const LUDialogOptions::Mode* LUDialogOptions::ChosenMode() const {
    // The item data are checked against both ends of the lists before they are used as indexes, so
    // a combo without a usable selection leads to null.
    const int resolution = m_pResolution->GetItemData(m_pResolution->GetSel());
    const int depth = m_pDepth->GetItemData(m_pDepth->GetSel());
    if (resolution < 0 || size_t(resolution) >= m_Resolutions.size() || depth < 0 ||
        size_t(depth) >= m_Depths.size())
        return nullptr;
    const Resolution& r = m_Resolutions[size_t(resolution)];
    const Depth& d = m_Depths[size_t(depth)];
    // The combos offer every size with every depth, also pairs that no mode has: with 800 x 600
    // listed only at 16 bits, choosing 32 gives null. The pointer leads into m_Modes and is valid
    // only until LoadSettings clears that list.
    for (const Mode& mode : m_Modes)
        if (mode.width == r.width && mode.height == r.height && mode.depth == d.depth) return &mode;
    return nullptr;
}

void LUDialogOptions::UpdateApplyButton() {
    // Sizes and depths are compared by list index, volumes by value. Choosing the stored values
    // again by hand therefore turns Apply off once more.
    const bool differs = m_pResolution->GetItemData(m_pResolution->GetSel()) != m_nStoredResolution ||
                         m_pDepth->GetItemData(m_pDepth->GetSel()) != m_nStoredDepth ||
                         m_pMusic->GetValue() != m_nStoredMusic || m_pSound->GetValue() != m_nStoredSound;
    m_nChanged = differs ? 1 : 0;
    // A combination no mode carries, or combos left empty by unreadable files, is not stored.
    m_pApply->SetEnabled(m_nChanged == 1 && ChosenMode() != nullptr);
}

void LUDialogOptions::ApplySettings() {
    const Mode* chosen = ChosenMode();
    if (!chosen) return;
    const int32_t width = chosen->width, height = chosen->height, depth = chosen->depth;
    // The id is looked up in the file as it is now, which the game may have rewritten.
    std::vector<Mode> modes;
    if (!ReadModes(modes)) return;
    // Matching by size and depth instead of the old id still finds the mode if the file has been
    // renumbered since the screen was filled.
    const auto listed = std::find_if(modes.begin(), modes.end(), [&](const Mode& mode) {
        return mode.height == height && mode.width == width && mode.depth == depth;
    });
    // A mode that is no longer listed ends the call before anything is written.
    if (listed == modes.end()) return;
    const bool written = GameSettings::WriteSettings(FilePath("settings.xml"), listed->id, m_pMusic->GetValue(),
                                                     m_pSound->GetValue());
    CBrinewar* game = CBrinewar::GetInstance();
    if (!game) return;
    // Unsaved volumes go back to the stored ones, which the screen shows again next.
    if (written) game->LoadSettings();
    // Comes after the reload, so that after a successful write the game applies the values it has
    // just read.
    game->ApplyVolumes();
}

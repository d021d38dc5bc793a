// The options screen: display resolution and colour depth among the modes of videomodes.xml, the
// music and sound-effect volumes, Back and Apply. Reads its choice from settings.xml on every
// visit and writes it back on Apply; the game changes the display mode at its next frame.
#pragma once

#include <string>
#include <vector>

#include "Lum/dialogs/dialogpaper.h"

class LUButton;
class LUCombo;
class LUMusicSlider;
class LUSoundSlider;

class LUDialogOptions : public LUDialogPaper {
public:
    enum { ID_BACK = 0, ID_APPLY = 1, ID_RESOLUTION = 19, ID_DEPTH = 20, ID_SOUND = 23, ID_MUSIC = 24 };

    LUDialogOptions(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogOptions() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    void OnActivate() override;

    // Fills the combos and the sliders from settings.xml and videomodes.xml in the game's folder.
    void LoadSettings();
    // Stores the chosen mode and both volumes in settings.xml and has the game read them again.
    void ApplySettings();
    // Apply is enabled when the choice differs from the stored one and names a listed mode.
    void UpdateApplyButton();

    LUCombo* GetResolutionCombo() const { return m_pResolution; }
    LUCombo* GetDepthCombo() const { return m_pDepth; }
    LUSoundSlider* GetSoundSlider() const { return m_pSound; }
    LUMusicSlider* GetMusicSlider() const { return m_pMusic; }
    LUButton* GetApplyButton() const { return m_pApply; }
    int IsChanged() const { return m_nChanged; }

private:
    struct Resolution {
        int32_t index, width, height;
        bool operator==(const Resolution& o) const { return index == o.index && width == o.width && height == o.height; }
    };
    struct Depth {
        int32_t index, depth;
        bool operator==(const Depth& o) const { return index == o.index && depth == o.depth; }
    };
    struct Mode {
        int32_t id, width, height, depth;
    };

    std::string FilePath(const char* name) const;
    // The modes of videomodes.xml in file order; false when it cannot be read.
    bool ReadModes(std::vector<Mode>& modes) const;
    // The listed mode of the combos' choice, or null when they are empty or the combination is
    // not listed.
    const Mode* ChosenMode() const;

    LUCombo* m_pResolution = nullptr;
    LUCombo* m_pDepth = nullptr;
    LUSoundSlider* m_pSound = nullptr;
    LUMusicSlider* m_pMusic = nullptr;
    LUButton* m_pApply = nullptr;
    std::vector<Resolution> m_Resolutions;
    std::vector<Depth> m_Depths;
    std::vector<Mode> m_Modes;
    int32_t m_nStoredResolution = 0;
    int32_t m_nStoredDepth = 0;
    int32_t m_nStoredSound = 0;
    int32_t m_nStoredMusic = 0;
    int32_t m_nChanged = 0;
};

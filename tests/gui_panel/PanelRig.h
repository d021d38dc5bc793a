// The in-game panel built as the game builds it, on a GUI system of a given screen size, with a
// game object behind it and a host that records texts (and draws them when given fonts). The map's
// shots and aims are recorded.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "../gui/FakeHost.h"
#include "Lum/controls/lutextservices.h"
#include "Lum/dialogs/dialoggameui.h"
#include "Lum/dialogs/dialogmap.h"
#include "Lum/lufont.h"
#include "Lum/lusystem.h"
#include "game/CBrinewar.h"

// Stands in for both the GUI host and the text services. DrawText records into `plain` and
// DrawTextScaled into the inherited `texts`, and both record even when nothing is drawn, so tests
// can read the texts without a font or a device.
class PanelHost : public FakeHost, public LUTextServices {
public:
    // Time stands still, so nothing that reads this clock changes between two frames.
    double RunningTimeMs() const override { return 0.0; }
    float TextWidth(int fontId, const char* text) const override {
        const LUFont* font = Font(fontId);
        return font ? font->GetTextWidth(text) : 0.0f;
    }
    float TextHeight(int fontId, const char* text) const override {
        const LUFont* font = Font(fontId);
        return font ? font->GetTextHeight(text) : 0.0f;
    }
    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour, uint32_t flags,
                     int fontId) override {
        // Factors of 1 let unscaled texts share the Text type, so that a reader can treat both
        // lists alike.
        plain.push_back(Text{1.0f, 1.0f, x, y, text, colour, flags, fontId});
        LUFont* font = Font(fontId);
        // LUFont takes the flags before the colour, the reverse of this method. A missing font or
        // drawTexts being false counts as success.
        return font && drawTexts ? font->DrawText(device, x, y, text, flags, colour) : S_OK;
    }
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId) override {
        FakeHost::DrawTextScaled(factorX, factorY, device, x, y, text, colour, flags, fontId);
        LUFont* font = Font(fontId);
        return font && drawTexts ? font->DrawTextScaled(factorX, factorY, device, x, y, text, flags, colour) : S_OK;
    }

    // The map keeps ownership; an unknown id gives null, which callers must check.
    LUFont* Font(int id) const {
        const auto found = fonts.find(id);
        return found == fonts.end() ? nullptr : found->second.get();
    }

    std::map<int, std::unique_ptr<LUFont>> fonts;
    // Set to false to draw the same frame without its texts while they are still recorded.
    bool drawTexts = true;
    std::vector<Text> plain;
};

// Static, so that Fire and Aim can be passed as callbacks without an object. The lists are shared
// by all rigs.
struct MapCalls {
    static std::vector<std::pair<int, int>> fired;
    static std::vector<std::pair<int, int>> aimed;
    static void Fire(int x, int y) { fired.emplace_back(x, y); }
    static void Aim(int x, int y) { aimed.emplace_back(x, y); }
    static void Clear() {
        fired.clear();
        aimed.clear();
    }
};

// Use one rig at a time: the panel's globals and the MapCalls lists are shared, and a second rig
// would clear or replace them.
class PanelRig {
public:
    PanelRig(int width, int height, IDirect3DDevice3* device = nullptr,
             LUDialogGameUI::CellCallback shoot = &MapCalls::Fire, LUDialogGameUI::CellCallback aim = &MapCalls::Aim) {
        // The screen size has to be in place before RectFromDesign scales the strip below: design
        // row 630 becomes 630 x 600 / 768, row 492, on a 600 row screen.
        system.m_nScreenWidth = uint32_t(width);
        system.m_nScreenHeight = uint32_t(height);
        host.width = width;
        host.height = height;
        MapCalls::Clear();
        panel = std::make_unique<LUDialogGameUI>(0, "menu\\GameMenu.dds", system.RectFromDesign(0, 630, 1024, 768),
                                                 shoot, aim);
        panel->Create(device);
        // Nations 0 and 5 are Spain and Neutral.
        panel->SetNations(device, 0, 5);
    }
    ~PanelRig() {
        // Destroyed by hand while the system, the host and the game still exist; as the last
        // member, the panel object itself is also the first to be freed.
        panel->Destroy();
        MapCalls::Clear();
    }

    LUDialogMap& Map() { return *panel->GetMap(); }
    LUPoint Design(int x, int y) const { return LUPoint::FromDesign(x, y); }

    // The system installs its own host; the test's host, made after it, takes over.
    LUSystem system;
    PanelHost host;
    CBrinewar game;
    std::unique_ptr<LUDialogGameUI> panel;
};

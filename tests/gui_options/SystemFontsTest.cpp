// The GUI system's fonts once it stands on the generated resources: which ids have one, and text
// handed through the system in its own colour (the font takes colour and flags the other way round).
#include <gtest/gtest.h>

#include <set>

#include "Lum/lufont.h"
#include "MenuScreens.h"

namespace {

class SystemFonts : public MenuScreens {
protected:
    // A frame of black with one line of text, and the greenest pixel of its box.
    int GreenestIn(int fontId, D3DCOLOR colour) {
        IDirect3DDevice3* device = display->Device();
        D3DRECT all = {0, 0, kWidth, kHeight};
        display->Viewport()->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        EXPECT_EQ(device->BeginScene(), S_OK);
        device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
        EXPECT_EQ(system.DrawText(device, 100, 100, "MMMM", colour, 0, fontId), S_OK);
        EXPECT_EQ(device->EndScene(), S_OK);
        Capture();
        int greenest = 0;
        for (int y = 90; y < 160; ++y)
            for (int x = 90; x < 260; ++x) greenest = std::max(greenest, int(At(x, y)[1]) - int(At(x, y)[0]));
        return greenest;
    }
};

TEST_F(SystemFonts, FontsZeroOneTwoAndFiveOnlyEachItsOwn) {
    for (int id : {0, 1, 2, 5}) EXPECT_NE(system.GetFont(id), nullptr) << id;
    for (int id : {-1, 3, 4, 6}) EXPECT_EQ(system.GetFont(id), nullptr) << id;
    const std::set<LUFont*> fonts = {system.GetFont(0), system.GetFont(1), system.GetFont(2), system.GetFont(5)};
    EXPECT_EQ(fonts.size(), 4u) << "each id its own font, 0 and 5 two instances of one picture";
}

TEST_F(SystemFonts, TextTakesTheColourItIsGivenAndAFontlessIdDrawsNothing) {
    EXPECT_GT(GreenestIn(0, 0xFF00FF00u), 150) << "green text";
    EXPECT_EQ(GreenestIn(3, 0xFF00FF00u), 0) << "id 3 has no font";
}

}  // namespace

// The GUI system with its real dialogs, fonts and generated textures on a headless 800 x 600
// display, and a game object behind it that nothing has started. The display, the game and the
// textures are made once per test program; the GUI system is built anew for every test, so no
// screen remembers an earlier test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../framework_media/TestDevice.h"
#include "Lum/lucontainer.h"
#include "Lum/lusystem.h"
#include "TextTap.h"
#include "game/CBrinewar.h"

class ScreenRig : public testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // The dialog id of a dialog, of the current and of the next dialog; -1 for none.
    static int IdOf(LUContainer* dialog);
    int CurrentId() const;
    int NextId() const;
    template <typename T>
    T* Dialog(int dialogId) const {
        for (LUContainer* dialog : system->GetDialogs())
            if (auto* d = dynamic_cast<T*>(dialog); d && IdOf(dialog) == dialogId) return d;
        return nullptr;
    }
    // Shows the dialog and makes it current at once, fully slid in.
    void Open(int dialogId);
    // Slide steps until the current dialog stands open (a closing one switches on its way).
    void Settle();
    void Type(const std::string& text);
    void Click(int x, int y);

    // One menu frame into the back buffer, read back as RGBA rows; with drawText false every
    // caption is left out, which gives the pixels under the captions.
    void RenderFrame(bool drawText = true);
    void SaveScreenshot(const std::string& name) const;

    static std::unique_ptr<testing_device::Display> s_display;
    static std::unique_ptr<CBrinewar> s_game;

    CBrinewar& game = *s_game;
    std::unique_ptr<LUSystem> system;
    std::unique_ptr<TextTap> tap;
    std::vector<uint8_t> pixels;
};

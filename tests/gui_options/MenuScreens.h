// The real GUI system over the game object, not running, on an 800 x 600 headless display: the
// textures and fonts come from the generated resources, settings.xml is a copy of the generated
// one in a folder of the test's own, and frames are read back as RGBA pixels.
#pragma once

#include <gtest/gtest.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../framework_media/TestDevice.h"
#include "../game_data/TempFolder.h"
#include "Lum/lucontainer.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "framework/PixelFormat.h"
#include "game/CBrinewar.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

class ScreenGame : public CBrinewar {
public:
    // The folder the game reads its settings and resources from, in place of its own.
    void UseFolder(const std::string& folder) { m_strExeDir = folder; }
    bool LoadScreenTextures(testing_device::Display& display) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        if (display.BackBuffer()->GetSurfaceDesc(&desc) < 0) return false;
        m_TexManager.Init(display.DirectDraw(), display.Device());
        return MountResources() &&
               TextureTable::LoadTextures(m_TexManager, m_FileSystem, ClassifyPixelFormat(&desc.ddpfPixelFormat),
                                          nullptr, display.BackBuffer(), m_nWidth, m_nHeight, display.ZBuffer());
    }
};

class MenuScreens : public testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

protected:
    void SetUp() override {
        static bool s_bImages = false;
        if (!s_bImages) {
            ilInit();
            iluInit();
            s_bImages = true;
        }
        const std::filesystem::path bin = std::filesystem::path(BRINEWAR_BINARY_DIR) / "bin";
        std::filesystem::copy_file(bin / "settings.xml", folder.Path() / "settings.xml");
        std::filesystem::create_symlink(bin / "resources", folder.Path() / "resources");

        display = std::make_unique<testing_device::Display>(kWidth, kHeight);
        ASSERT_TRUE(display->Ok()) << display->Error();
        testing_device::FilterAsTheGame(display->Device());
        game.UseFolder(folder.Path().string());
        ASSERT_TRUE(game.LoadSettings());
        // The generated settings name 800 x 600 x 32.
        ASSERT_EQ(game.m_nWidth, DWORD(kWidth));
        ASSERT_EQ(game.m_nHeight, DWORD(kHeight));
        game.m_pBackBuffer = display->BackBuffer();
        game.m_fFrameTime = 40.0;
        ASSERT_TRUE(game.LoadScreenTextures(*display));
        ASSERT_GE(system.Create(display->Device(), kWidth, kHeight), 0);
    }
    void TearDown() override {
        system.Release();
        game.m_pBackBuffer = nullptr;
    }

    LUContainer* Dialog(int dialogId) const {
        for (LUContainer* dialog : system.GetDialogs())
            if (dynamic_cast<LUDialog*>(dialog)->m_nDialogId == dialogId) return dialog;
        return nullptr;
    }
    // Frames until the current dialog has come in (or gone, when it closes), at most `limit`.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ASSERT_GE(system.Render(display->Device()), 0);
    }
    void Settle() {
        for (int i = 0; i < 200 && system.GetCurrent() && system.GetCurrent()->UpdateAnimation() != LUContainer::ANIM_OPEN; ++i)
            Frames(1);
        Frames(1);
    }
    void Show(int dialogId) {
        system.ShowDialog(dialogId);
        system.SwitchToNext();
        Settle();
    }
    void Capture() {
        int w = 0, h = 0;
        ASSERT_TRUE(PlatformReadSurfacePixels(display->BackBuffer(), &w, &h, &pixels));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    // The last captured frame, as build/screens/<name>.png.
    void Save(const std::string& name) const {
        const std::filesystem::path dir = std::filesystem::path(BRINEWAR_BINARY_DIR) / "screens";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(PlatformWritePng((dir / (name + ".png")).string(), kWidth, kHeight, pixels));
    }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * kWidth + size_t(x)) * 4]; }

    TempFolder folder{std::string("screens_") + testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<testing_device::Display> display;
    ScreenGame game;
    LUSystem system;
    std::vector<uint8_t> pixels;
};

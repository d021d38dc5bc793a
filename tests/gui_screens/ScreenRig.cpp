/*
 * Builds the fixture in two layers: the suite's set-up loads the textures through one display
 * device, then each test's set-up resets the shared game's state and puts a GUI system with a text
 * tap on top. A test opens a dialog, feeds it input and renders. RenderFrame leaves its result in
 * pixels and SaveScreenshot writes out what is there, so rendering comes first.
 */
#include "ScreenRig.h"

#include <filesystem>

#include "Lum/ludialog.h"
#include "framework/PixelFormat.h"
#include "game/TextureTable.h"
#include "platform/gfx_testing.h"

std::unique_ptr<testing_device::Display> ScreenRig::s_display;
std::unique_ptr<CBrinewar> ScreenRig::s_game;

void ScreenRig::SetUpTestSuite() {
    s_display = std::make_unique<testing_device::Display>(kWidth, kHeight);
    ASSERT_TRUE(s_display->Ok()) << s_display->Error();
    testing_device::FilterAsTheGame(s_display->Device());
    s_game = std::make_unique<CBrinewar>();
    CBrinewar& game = *s_game;
    // The test program lies beside the generated resources, as the game does.
    game.FindExeDir();
    const std::string archive = std::string(BRINEWAR_BINARY_DIR) + "/bin/resources";
    ASSERT_GE(game.GetFileSystem().Mount(archive.c_str()), 0) << archive;
    CTexManager6& textures = *game.GetTextureManager();
    ASSERT_GE(textures.Init(s_display->DirectDraw(), s_display->Device()), 0);
    DDSURFACEDESC2 desc{};
    // DirectDraw needs the structure's size filled in before the call. The back buffer's own pixel
    // format then decides the format LoadTextures is given.
    desc.dwSize = sizeof desc;
    ASSERT_GE(s_display->BackBuffer()->GetSurfaceDesc(&desc), 0);
    const int format = ClassifyPixelFormat(&desc.ddpfPixelFormat);
    ASSERT_TRUE(TextureTable::LoadTextures(textures, game.GetFileSystem(), format, nullptr, s_display->BackBuffer(),
                                           kWidth, kHeight, s_display->ZBuffer()));
    game.m_pBackBuffer = s_display->BackBuffer();
    game.m_nWidth = kWidth;
    game.m_nHeight = kHeight;
}

void ScreenRig::TearDownTestSuite() {
    // The game's texture manager was initialised with the display's device, so the game goes
    // first.
    s_game.reset();
    s_display.reset();
}

void ScreenRig::SetUp() {
    ASSERT_TRUE(s_game) << "the suite's set-up failed";
    // The game outlives the test: a GAMEMODE_NETWORK or a frame time of 0 set by one test would
    // otherwise reach the next.
    game.m_nAppState = APPSTATE_MENU;
    game.m_nGameMode = GAMEMODE_COMPUTER;
    game.m_bGameLoaded = 0;
    game.m_bQuit = 0;
    game.m_nPlayerNation = NATION_NEUTRAL;
    game.SetPlayerName("");
    game.m_fFrameTime = 16.67;
    system = std::make_unique<LUSystem>();
    ASSERT_GE(system->Create(s_display->Device(), kWidth, kHeight), 0);
    tap = std::make_unique<TextTap>();
}

void ScreenRig::TearDown() {
    // The tap goes while the system still exists, as its destructor makes the wrapped host current
    // again.
    tap.reset();
    if (system) system->Release();
    system.reset();
}

int ScreenRig::IdOf(LUContainer* dialog) {
    // A null pointer stays null through dynamic_cast, so no dialog and a container that is no
    // LUDialog both give -1.
    const auto* d = dynamic_cast<LUDialog*>(dialog);
    return d ? d->m_nDialogId : -1;
}

int ScreenRig::CurrentId() const {
    return IdOf(system->GetCurrent());
}

int ScreenRig::NextId() const {
    return IdOf(system->GetNext());
}

void ScreenRig::Open(int dialogId) {
    system->ShowDialog(dialogId);
    system->SwitchToNext();
    Settle();
    ASSERT_EQ(CurrentId(), dialogId);
}

void ScreenRig::Settle() {
    for (int step = 0; step < 10000; ++step) {
        LUContainer* current = system->GetCurrent();
        // UpdateAnimation may itself switch dialogs; its result then belongs to the old one, so
        // the loop goes on with the new.
        if (current->UpdateAnimation() == LUContainer::ANIM_OPEN && current == system->GetCurrent()) return;
    }
    FAIL() << "dialog " << CurrentId() << " never stood open";
}

void ScreenRig::Type(const std::string& text) {
    for (char ch : text) system->OnChar(ch);
}

void ScreenRig::Click(int x, int y) {
    system->OnMouseMove(x, y, 0);
    system->OnLButtonDown(x, y, MK_LBUTTON);
    system->OnLButtonUp(x, y, 0);
}

void ScreenRig::RenderFrame(bool drawText) {
    tap->texts.clear();
    tap->drawText = drawText;
    ASSERT_GE(system->Render(s_display->Device()), 0);
    tap->drawText = true;
    int w = 0, h = 0;
    ASSERT_TRUE(PlatformReadSurfacePixels(s_display->BackBuffer(), &w, &h, &pixels));
    // Tests find a pixel at (y * kWidth + x) * 4, so (400, 347) starts at byte 1112000; another
    // width would break that.
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
}

void ScreenRig::SaveScreenshot(const std::string& name) const {
    const std::filesystem::path folder = std::filesystem::path(BRINEWAR_BINARY_DIR) / "screens";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(PlatformWritePng((folder / (name + ".png")).string(), kWidth, kHeight, pixels)) << name;
}

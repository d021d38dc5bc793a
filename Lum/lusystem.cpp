/*
 * Builds the menu's fonts and dialogs, feeds window input to the one current dialog and renders it
 * over a background picture. Changing dialogs takes two steps: ShowDialog records the next dialog
 * and starts closing the current one, and SwitchToNext makes the recorded one current. Each Render
 * call first checks whether a battle should start from the wait box, and otherwise draws the
 * background, the veiled main menu where needed, and the current dialog. Create must come before
 * any of this, and Release empties the lists and clears the pointers that the other methods test.
 */
#include "Lum/lusystem.h"

#include "Lum/dialogs/dialogabout.h"
#include "Lum/dialogs/dialogcreateserver.h"
#include "Lum/dialogs/dialogendgame.h"
#include "Lum/dialogs/dialogexit.h"
#include "Lum/dialogs/dialoghighscores.h"
#include "Lum/dialogs/dialogmainmenu.h"
#include "Lum/dialogs/dialogmessage.h"
#include "Lum/dialogs/dialognetworkgametype.h"
#include "Lum/dialogs/dialognewgame.h"
#include "Lum/dialogs/dialogoptions.h"
#include "Lum/dialogs/dialogrules.h"
#include "Lum/dialogs/dialogselectflag.h"
#include "Lum/dialogs/dialogselectships.h"
#include "Lum/dialogs/dialogwaitplayer.h"
#include "Lum/dialogs/dialogwaitserver.h"
#include "Lum/lucontainer.h"
#include "Lum/ludialog.h"
#include "Lum/lufont.h"
#include "Lum/lusystemhost.h"
#include "framework/CLog.h"
#include "framework/CTexManager6.h"
#include "framework/TraceDirectDrawError.h"
#include "game/CBrinewar.h"
#include "game/Random.h"

namespace {
LUSystem* g_pSystem = nullptr;

// The alpha 0xAA is 170 of 255, so the veil covers two thirds of what lies beneath it.
constexpr D3DCOLOR kVeilColour = 0xAA34316Du;
constexpr const char* kMenuBackground = "bgmainmenu.jpg";
constexpr const char* kVictoryBackground = "menu\\splash-victory.jpg";
constexpr const char* kDefeatBackground = "menu\\splash-losing.jpg";
}  // namespace

LUSystem::LUSystem() : m_pHost(new LUSystemHost(*this)) {
    g_pSystem = this;
    LUHost::SetCurrent(m_pHost.get());
}

// After Release both lists are empty and the loops do nothing. Otherwise each dialog needs Destroy
// before delete, because the container's destructor leaves its children alone.
LUSystem::~LUSystem() {
    for (LUContainer* dialog : m_Dialogs) {
        dialog->Destroy();
        delete dialog;
    }
    for (LUFont* font : m_Fonts) delete font;
    // Another host or system may have been installed since, and that one must stay.
    if (LUHost::Current() == m_pHost.get()) LUHost::SetCurrent(nullptr);
    if (g_pSystem == this) g_pSystem = nullptr;
}

LUSystem* LUSystem::GetInstance() {
    return g_pSystem;
}

bool LUSystem::OnLButtonDown(int x, int y, uint32_t keyFlags) {
    // Without a current dialog the event counts as not handled, as in the other input methods
    // below.
    return m_pCurrent && m_pCurrent->OnLButtonDown(x, y, keyFlags);
}

bool LUSystem::OnLButtonUp(int x, int y, uint32_t keyFlags) {
    return m_pCurrent && m_pCurrent->OnLButtonUp(x, y, keyFlags);
}

bool LUSystem::OnRButtonDown(int x, int y, uint32_t keyFlags) {
    return m_pCurrent && m_pCurrent->OnRButtonDown(x, y, keyFlags);
}

bool LUSystem::OnRButtonUp(int x, int y, uint32_t keyFlags) {
    return m_pCurrent && m_pCurrent->OnRButtonUp(x, y, keyFlags);
}

bool LUSystem::OnMouseMove(int x, int y, uint32_t keyFlags) {
    return m_pCurrent && m_pCurrent->OnMouseMove(x, y, keyFlags);
}

bool LUSystem::OnChar(char ch) {
    return m_pCurrent && m_pCurrent->OnChar(ch);
}

void LUSystem::AddFont(int id, const char* texture) {
    // Fonts are designed for a 1024 x 768 screen: at 1280 x 960 both scales are 1.25.
    const float scaleX = float(m_nScreenWidth) * (1.0f / 1024.0f);
    const float scaleY = float(m_nScreenHeight) * (1.0f / 768.0f);
    LUFont* font = new LUFont(texture, std::string(texture) + ".sz", scaleX, scaleY);
    // The table only finds fonts by id, from 0 to 5 as GetFont accepts them; m_Fonts is the list
    // that owns them.
    m_apFontsById[id] = font;
    m_Fonts.push_back(font);
}

void LUSystem::AddDialog(LUContainer* dialog) {
    m_Dialogs.push_back(dialog);
}

HRESULT LUSystem::Create(IDirect3DDevice3* device, uint32_t width, uint32_t height) {
    // The controls size themselves from the screen as they are built, so it is known first.
    m_nScreenWidth = width;
    m_nScreenHeight = height;
    // Repeats the constructor's call, since another host may have been made current before the
    // controls are built.
    LUHost::SetCurrent(m_pHost.get());

    AddFont(1, "menu\\settings_font_18.dds");
    AddFont(2, "menu\\settings_font_24.dds");
    AddFont(0, "menu\\font.dds");
    AddFont(5, "menu\\font.dds");

    // The dialogs, in the order they are listed, searched and made.
    m_pMainMenu = new LUDialogMainMenu(-1, "", RECT{0, 0, LONG(width), LONG(height)}, nullptr);
    // The list owns the dialog; m_pMainMenu, like the wait box and end game pointers below, is
    // only a shortcut to it.
    AddDialog(m_pMainMenu);
    AddDialog(new LUDialogNewGame(16, "menu\\bg.dds", RectFromPermille(297, 383, 702, 812), nullptr));
    AddDialog(new LUDialogOptions(5, "menu\\bg.dds", RectFromPermille(588, 313, 992, 777), nullptr));
    AddDialog(new LUDialogSelectFlag(-1, "menu\\bg.dds", RectFromDesign(329, 235, 692, 740), nullptr));
    AddDialog(new LUDialogSelectShips(-1, "menu\\bg.dds", RectFromPermille(79, 280, 924, 986), nullptr));
    AddDialog(new LUDialogNetworkGameType(-1, "menu\\bg.dds", RectFromPermille(200, 280, 800, 986), nullptr));
    AddDialog(new LUDialogCreateServer(-1, "menu\\bg.dds", RectFromPermille(297, 383, 702, 750), nullptr));
    AddDialog(new LUDialogWaitPlayer(-1, "menu\\bg.dds", RectFromPermille(250, 383, 750, 750), nullptr));
    AddDialog(new LUDialogWaitServer(-1, "menu\\bg.dds", RectFromPermille(297, 383, 702, 750), nullptr));
    AddDialog(new LUDialogHighScores(-1, "menu\\bg.dds", RectFromDesign(329, 235, 792, 740), nullptr));
    AddDialog(new LUDialogAbout(-1, "menu\\bg.dds", RectFromDesign(132, 135, 892, 740), nullptr));
    AddDialog(new LUDialogRules(-1, "menu\\bg.dds", RectFromDesign(20, 20, 1004, 740), nullptr, 0));
    AddDialog(new LUDialogRules(-1, "menu\\bg.dds", RectFromDesign(20, 20, 1004, 740), nullptr, 1));
    m_pWaitBox = new LUDialogMessage(-1, "menu\\bg.dds", "Loading ...", RectFromPermille(297, 383, 702, 650), nullptr,
                                     DLG_MESSAGE, LUContainer::SLIDE_TOP);
    AddDialog(m_pWaitBox);
    m_pEndGameWon = new LUDialogEndGame(-1, "menu\\bg.dds", RectFromPermille(280, 400, 720, 750), nullptr, true);
    AddDialog(m_pEndGameWon);
    m_pEndGameLost = new LUDialogEndGame(-1, "menu\\bg.dds", RectFromPermille(280, 400, 720, 750), nullptr, false);
    AddDialog(m_pEndGameLost);
    AddDialog(new LUDialogExit(-1, "menu\\bg.dds", RectFromPermille(280, 400, 720, 750), nullptr));

    // With no current dialog, the ShowDialog call below has nothing to close.
    m_pCurrent = nullptr;
    HRESULT result = S_OK;
    for (LUFont* font : m_Fonts) {
        result = font->Load();
        // An early return leaves the fonts and dialogs in their lists, where Release or the
        // destructor frees them.
        if (FAILED(result)) return result;
    }
    for (LUContainer* dialog : m_Dialogs) {
        result = dialog->Create(device);
        if (FAILED(result)) return result;
    }
    ShowDialog(DLG_MAINMENU);
    // Nothing is sliding out at this point, so the main menu is activated at once.
    SwitchToNext();
    return result;
}

HRESULT LUSystem::Release() {
    for (LUFont* font : m_Fonts) {
        font->Release();
        delete font;
    }
    m_Fonts.clear();
    for (LUFont*& font : m_apFontsById) font = nullptr;
    HRESULT result = S_OK;
    for (LUContainer* dialog : m_Dialogs) {
        result = dialog->Destroy();
        // A failure is traced and the dialog deleted all the same, so one bad Destroy does not
        // stop the rest from being freed.
        if (FAILED(result)) TraceDirectDrawError(result, "lusystem", 232);
        delete dialog;
    }
    m_Dialogs.clear();
    // These pointers refer to dialogs just deleted. Input, Update and Render test them for null,
    // so they must be cleared together with the list.
    m_pCurrent = m_pNext = nullptr;
    m_pMainMenu = m_pEndGameWon = m_pEndGameLost = m_pWaitBox = nullptr;
    return result;
}

bool LUSystem::OnWindowMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    // The halves are signed: while the mouse is captured it can be left of or above the window,
    // and 0xFFFF must read as -1, not 65535.
    const int x = int16_t(lParam & 0xFFFF);
    const int y = int16_t((lParam >> 16) & 0xFFFF);
    const uint32_t keyFlags = uint32_t(wParam);
    switch (msg) {
        case WM_LBUTTONDOWN: return OnLButtonDown(x, y, keyFlags);
        case WM_LBUTTONUP: return OnLButtonUp(x, y, keyFlags);
        case WM_RBUTTONDOWN: return OnRButtonDown(x, y, keyFlags);
        case WM_RBUTTONUP: return OnRButtonUp(x, y, keyFlags);
        case WM_MOUSEMOVE: return OnMouseMove(x, y, keyFlags);
        case WM_CHAR: return OnChar(char(wParam & 0xFF));
        default: return false;
    }
}

int LUSystem::Update(float timeSec, float dtSec) {
    if (m_pCurrent) m_pCurrent->Update(timeSec, dtSec);
    return 0;
}

int LUSystem::DialogId(LUContainer* dialog) {
    // LUDialog is a separate base from LUContainer, so only a dynamic_cast can cross from one to
    // the other. A container without that base gets -1.
    const LUDialog* asDialog = dynamic_cast<LUDialog*>(dialog);
    return asDialog ? asDialog->m_nDialogId : -1;
}

// Only requests the change: m_pCurrent stays in place, still drawn and updated, until SwitchToNext
// runs. An unknown id is logged and leaves both dialogs as they were.
void LUSystem::ShowDialog(int id) {
    LUContainer* found = nullptr;
    for (LUContainer* dialog : m_Dialogs)
        if (DialogId(dialog) == id) found = dialog;
    if (!found) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: no dialog " + std::to_string(id));
        return;
    }
    m_pNext = found;
    if (m_pCurrent) {
        m_pCurrent->LetGo();
        m_pCurrent->Close();
    }
}

void LUSystem::SwitchToNext() {
    // m_pNext is kept after the switch, so a further call activates the same dialog again.
    if (!m_pNext) return;
    if (m_pCurrent) m_pCurrent->LetGo();
    m_pCurrent = m_pNext;
    m_pCurrent->LetGo();
    m_pCurrent->OnActivate();
}

void LUSystem::NotifyDialogs(int id) {
    // The id must not be -1: DialogId returns that for containers that are not an LUDialog, and
    // for them this cast gives null.
    for (LUContainer* dialog : m_Dialogs)
        if (DialogId(dialog) == id) dynamic_cast<LUDialog*>(dialog)->OnNotify();
}

void LUSystem::NotifyAndShowDialog(int id) {
    // Notified first, so the dialog's OnNotify has run before it can appear.
    NotifyDialogs(id);
    ShowDialog(id);
}

void LUSystem::PostToCurrentDialog(int senderId, int event) {
    if (!m_pCurrent) return;
    // The message lives on the stack and is handled before this returns, so a handler must not
    // keep the pointer.
    const LUMessage message{0, senderId, event, 0, 0};
    m_pCurrent->OnCommand(&message);
}

LUFont* LUSystem::GetFont(int id) const {
    // Ids outside 0 to 5 give null, which the two drawing methods below treat as nothing to draw,
    // not as an error.
    return id >= 0 && id < 6 ? m_apFontsById[id] : nullptr;
}

HRESULT LUSystem::DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour,
                           uint32_t flags, int fontId) {
    LUFont* font = GetFont(fontId);
    // The font takes the flags before the colour, the reverse of this method's order. Both are
    // 32-bit integers, so the compiler would not notice a swap.
    return font ? font->DrawText(device, x, y, text, flags, colour) : S_OK;
}

HRESULT LUSystem::DrawTextScaled(float scaleX, float scaleY, IDirect3DDevice3* device, float x, float y,
                                 const char* text, D3DCOLOR colour, uint32_t flags, int fontId) {
    LUFont* font = GetFont(fontId);
    return font ? font->DrawTextScaled(scaleX, scaleY, device, x, y, text, flags, colour) : S_OK;
}

float LUSystem::ScaleX(int v) const {
    // The factor is 1/1024: 512 on a 1280-wide screen gives 640. The product is unsigned, so v
    // must not be negative.
    return float(uint32_t(m_nScreenWidth * uint32_t(v))) * 0.0009765625f;
}

float LUSystem::ScaleY(int v) const {
    // The factor is 1/768, so 384 on a 960-high screen gives about 480.
    return float(uint32_t(m_nScreenHeight * uint32_t(v))) * 0.0013020834f;
}

float LUSystem::PermilleToPixelsX(int v) const {
    return float(uint32_t(v)) * 0.001f * float(m_nScreenWidth);
}

float LUSystem::PermilleToPixelsY(int v) const {
    return float(uint32_t(v)) * 0.001f * float(m_nScreenHeight);
}

RECT LUSystem::RectFromPermille(int l, int t, int r, int b) const {
    // Fractions are cut off, not rounded: on a 1024-wide screen 297 gives 304.128 and so 304, and
    // 702 gives 718.848 and so 718.
    return RECT{LONG(PermilleToPixelsX(l)), LONG(PermilleToPixelsY(t)), LONG(PermilleToPixelsX(r)),
                LONG(PermilleToPixelsY(b))};
}

RECT LUSystem::RectFromDesign(int l, int t, int r, int b) const {
    return RECT{LONG(ScaleX(l)), LONG(ScaleY(t)), LONG(ScaleX(r)), LONG(ScaleY(b))};
}

// Polled by each Render. S_FALSE means carry on drawing the menu; S_OK means a battle has just
// been started.
HRESULT LUSystem::StartBattleWhenReady() {
    CBrinewar* game = CBrinewar::GetInstance();
    if (!game || !m_pWaitBox || m_pCurrent != m_pWaitBox) return S_FALSE;
    // Waits until the box has slid fully into place, so that it is in view before StartGame runs.
    if (m_pWaitBox->UpdateAnimation() != LUContainer::ANIM_OPEN) return S_FALSE;
    if (game->GetGameMode() == GAMEMODE_COMPUTER) {
        // The computer's fleet is passed as null where a network game hands over the opponent's.
        // Its nation is drawn at random and may equal the player's.
        game->StartGame(true, game->GetPlayerFleet(), nullptr, game->GetPlayerNation(), Random::Next() % 6);
        game->SetOpponentName("Computer");
    } else {
        // The box stays up and the test is repeated next frame until the network side gives
        // permission.
        if (!game->m_bNetworkStartAllowed) return S_FALSE;
        m_pWaitBox->Close();
        game->StartGame(false, game->GetPlayerFleet(), &game->m_OpponentFleet, game->GetPlayerNation(),
                        game->m_nOpponentNation);
    }
    // Puts the main menu back without waiting for the box to slide out. As the wait box is then no
    // longer current, the next Render does not start a second battle.
    ShowDialog(DLG_MAINMENU);
    SwitchToNext();
    return S_OK;
}

HRESULT LUSystem::DrawBackground() {
    CBrinewar* game = CBrinewar::GetInstance();
    if (!game) return S_OK;
    // The null tests matter after Release, when the current and end game pointers are all null and
    // would otherwise compare equal, choosing the victory picture.
    const char* name = m_pCurrent && m_pCurrent == m_pEndGameWon    ? kVictoryBackground
                       : m_pCurrent && m_pCurrent == m_pEndGameLost ? kDefeatBackground
                                                                    : kMenuBackground;
    CTexManager6* textures = game->GetTextureManager();
    IDirectDrawSurface4* picture = textures->GetSurface(name);
    IDirectDrawSurface4* target = game->GetBackBuffer();
    // A picture that failed to load is left out rather than failing every frame; each picture is
    // copied at its own size, so the end screens do not depend on the menu picture's.
    if (!picture || !target) return S_OK;
    RECT source{0, 0, LONG(textures->GetWidth(name)), LONG(textures->GetHeight(name))};
    // Covers the whole back buffer, so Blt stretches a picture of another size to fit.
    RECT destination{0, 0, LONG(game->m_nWidth), LONG(game->m_nHeight)};
    return target->Blt(&destination, picture, &source, DDBLT_WAIT, nullptr);
}

HRESULT LUSystem::DrawVeil(IDirect3DDevice3* device) {
    const float w = float(m_nScreenWidth), h = float(m_nScreenHeight);
    // A fan from the bottom-left corner round to the bottom-right, already in screen coordinates,
    // so no transform applies.
    D3DTLVERTEX veil[4] = {
        {0, h, 0.99f, 1.0f, kVeilColour, 0, 0, 1},
        {0, 0, 0.99f, 1.0f, kVeilColour, 0, 0, 0},
        {w, 0, 0.99f, 1.0f, kVeilColour, 0, 1, 0},
        {w, h, 0.99f, 1.0f, kVeilColour, 0, 1, 1},
    };
    // Mixes two thirds veil with one third of the picture: over white, the red channel becomes 52
    // * 2/3 + 255 * 1/3, about 120.
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Colour and alpha both come straight from the vertices. These stage settings and the empty
    // texture remain afterwards; only blending is switched off again.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    const HRESULT drawn = device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, veil, 4, 0);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    return drawn;
}

HRESULT LUSystem::Render(IDirect3DDevice3* device) {
    // The menu has just given way to the battle, so this frame is not drawn.
    if (StartBattleWhenReady() == S_OK) return S_OK;

    // Without depth testing, whatever is drawn later covers what came before, so the order of the
    // calls below is the layering.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);

    // This is a DirectDraw blit to the back buffer, so it is done before the 3D scene is opened.
    HRESULT result = DrawBackground();
    if (FAILED(result)) return result;
    result = device->BeginScene();
    if (FAILED(result)) return result;

    // Other dialogs appear over a dimmed main menu. The menu itself needs no veil, and the end
    // screens have their own full background.
    const bool veiled = m_pCurrent && m_pCurrent != m_pMainMenu && m_pCurrent != m_pEndGameWon &&
                        m_pCurrent != m_pEndGameLost;
    if (veiled) {
        if (m_pMainMenu) m_pMainMenu->Draw(device, 0, 0, true);
        DrawVeil(device);
    }
    if (m_pCurrent) m_pCurrent->Draw(device, 0, 0, true);
    // Draw results are not checked, so a scene that was begun always reaches EndScene.
    return device->EndScene();
}

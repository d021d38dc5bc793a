/*
 * Ties the game's states to the framework's hooks: settings, archive and menu system are set up
 * once, while textures, sounds and the in-game panel are built and dropped with the device.
 * StartGame builds the scene and the battle, and EndGame deletes them again; SetAppState moves
 * between menu, battle and game over and changes the audio to suit. A frame in battle is drawn
 * first and updated afterwards, because the update may delete what was drawn. The battle and the
 * panel do not call one another directly: they report through static functions here, which find
 * their target in the globals below and drop the news when it is null.
 */
#include "game/CBrinewar.h"

#include <cstring>

#include "Lum/dialogs/dialoggameui.h"
#include "Lum/ludialog.h"
#include "Lum/lusystem.h"
#include "framework/CLog.h"
#include "framework/CRenderStateGuard.h"
#include "framework/PixelFormat.h"
#include "framework/XModel.h"
#include "game/Battle.h"
#include "game/BattleInput.h"
#include "game/CShipLayout.h"
#include "game/Camera.h"
#include "game/GullFlock.h"
#include "game/Random.h"
#include "game/SceneEffects.h"
#include "game/Scenery.h"
#include "game/SeaSurface.h"
#include "game/SkyCylinder.h"
#include "game/TextureTable.h"

// The three pointers have different lifetimes. g_pApp is set by the constructor, g_pBattle lives
// from StartGame to EndGame, and g_pGameUI from InitDeviceObjects to DeleteDeviceObjects. A battle
// can therefore exist without a panel and a panel without a battle, which is why users test the
// one they need.
CBrinewar* g_pApp = nullptr;
Battle* g_pBattle = nullptr;
LUDialogGameUI* g_pGameUI = nullptr;

namespace {

// Takes the pointer by reference so that the caller's own variable becomes null. A null pointer is
// allowed, and a second call does nothing.
template <typename T>
void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

}  // namespace

// m_Cues is given m_Audio, and the render context the address of m_TexManager; the context's
// device pointers stay null until InitDeviceObjects fills them.
CBrinewar::CBrinewar()
    : m_pNetworkSession(nullptr),
      m_pCamera(nullptr),
      m_pScenery(nullptr),
      m_pSea(nullptr),
      m_pSky(nullptr),
      m_bLeftDrag(0),
      m_bRightDrag(0),
      m_bMouseAtLeftEdge(0),
      m_bMouseAtRightEdge(0),
      m_nTextureFormat(0),
      m_nAppState(APPSTATE_NONE),
      m_bGameLoaded(0),
      m_bNetworkStartAllowed(0),
      m_pLUSystem(nullptr),
      m_pGulls(nullptr),
      m_nShownPlayerNation(NATION_NEUTRAL),
      m_nShownOpponentNation(NATION_NEUTRAL),
      m_pRenderContext(nullptr),
      m_nGameMode(GAMEMODE_COMPUTER),
      m_pPlayerFleet(nullptr),
      m_nPlayerNation(NATION_NEUTRAL),
      m_nPeerPlayerId(0),
      m_nOpponentNation(NATION_NEUTRAL),
      m_Cues(m_Audio),
      m_RenderContext{nullptr, nullptr, &m_TexManager}
{
    std::memset(m_abKeyDown, 0, sizeof m_abKeyDown);
    g_pBattle = nullptr;
    g_pGameUI = nullptr;
    g_pApp = this;
    m_HighScores.Load();
}

CBrinewar::~CBrinewar()
{
    // Network glue: the session's receive threads end before the event queue they post into.
    m_pNetworkGame.reset();
    // The sound thread reads the cues' files: it ends before the cues go.
    m_Audio.Shutdown();
    // Layouts still in the opponent's list belong to this object. DeleteDeviceObjects empties the
    // list after deleting them, so none is deleted twice.
    for (CShipLayout* layout : m_OpponentFleet)
        delete layout;
    // Cleared only while it still points here, so a later instance that has taken over g_pApp
    // keeps it.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CBrinewar* CBrinewar::GetInstance() { return g_pApp; }

// Zero also means that no battle is loaded, so the count alone does not tell a sunk fleet from a
// missing one.
int CBrinewar::CountPlayerShipsAfloat() const { return g_pBattle ? g_pBattle->CountPlayerShipsAfloat() : 0; }

int CBrinewar::CountOpponentShipsAfloat() const { return g_pBattle ? g_pBattle->CountOpponentShipsAfloat() : 0; }

// ---- Start-up ----

void CBrinewar::FindExeDir()
{
    // Deeper than a Windows path may be: a checkout can lie anywhere.
    char path[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // GetModuleFileNameA returns the buffer size when the path was cut short and 0 when it failed.
    // Both give an empty string here instead of half a path.
    const std::string full(path, length < sizeof path ? length : 0);
    size_t cut = full.find_last_of('\\');
    // Drops the last backslash too: "C:\Games\Sea\game.exe" becomes "C:\Games\Sea", and those who
    // append a name bring their own backslash. An empty path leaves the folder empty.
    m_strExeDir = cut == std::string::npos ? std::string() : full.substr(0, cut);
}

bool CBrinewar::MountResources()
{
    return m_FileSystem.Mount((m_strExeDir + "\\resources").c_str()) >= 0;
}

// Copies the chosen mode into the framework's size and depth fields. It runs at start-up and again
// before a change of display mode; when the settings cannot be loaded, the size and depth keep
// their old values.
bool CBrinewar::LoadSettings()
{
    m_bFullScreen = 1;
    if (!m_Settings.LoadSettings(m_strExeDir, m_DeviceEnumerator))
        return false;
    const VideoMode& mode = m_Settings.GetMode();
    m_nWidth = mode.width;
    m_nHeight = mode.height;
    m_nBitDepth = mode.bits;
    return true;
}

HRESULT CBrinewar::LoadTextures()
{
    // A failure is recorded in m_bFatal, which InitDeviceObjects relies on since it does not look
    // at the result. A flag set earlier also makes this return E_FAIL.
    if (!TextureTable::LoadTextures(m_TexManager, m_FileSystem, static_cast<int>(m_nTextureFormat), m_pPrimary,
            m_pBackBuffer, m_nWidth, m_nHeight, m_pZBuffer))
        m_bFatal = 1;
    // Comes after the textures because the reflection takes its size from the "render" texture.
    m_Reflection.Create(m_pDirect3D, m_pDevice, m_pViewport, m_TexManager.GetWidth("render"),
        m_TexManager.GetHeight("render"));
    return m_bFatal ? E_FAIL : S_OK;
}

void CBrinewar::LoadSounds() { m_Cues.LoadSounds(m_FileSystem); }

void CBrinewar::ApplyVolumes() { m_Settings.ApplyVolumes(m_Cues); }

// ---- Framework hooks ----

HRESULT CBrinewar::OneTimeSceneInit()
{
    ShowCursor(FALSE);
    // The milliseconds since Windows started serve as the seed, so the random fleets differ from
    // run to run.
    Random::Seed(GetTickCount());
    m_nStencilBits = 8;
    FindExeDir();
    XModel::SetBaseFolder(m_strExeDir.c_str());
    // The settings name the archive's decoding values, so they come before the mount. Without
    // them the game cannot choose a mode: it stops before any window opens.
    if (!LoadSettings())
        return E_FAIL;
    m_FileSystem.SetFilterSettings(m_Settings.GetFilterSettings());
    MountResources();
    m_pLUSystem = new LUSystem();
    // Set directly and not through SetAppState, which would start the menu's audio before any
    // sound is loaded. InitDeviceObjects starts it once the cues are there.
    m_nAppState = APPSTATE_MENU;
    return S_OK;
}

// Builds whatever depends on the device and may run while a battle is loaded. It therefore reads
// the state, the nations and m_bGameLoaded, and resets none of them.
HRESULT CBrinewar::InitDeviceObjects()
{
    m_TexManager.Init(m_pDirectDraw4, m_pDevice);

    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    // DirectDraw rejects a description whose dwSize is not filled in.
    desc.dwSize = sizeof desc;
    if (m_pPrimary == nullptr || m_pPrimary->GetSurfaceDesc(&desc) < 0)
        return E_FAIL;
    // Zero stands for a pixel format that is not recognised. LoadTextures reads this value, so it
    // has to be known first.
    m_nTextureFormat = ClassifyPixelFormat(&desc.ddpfPixelFormat);
    if (m_nTextureFormat == 0)
        return E_FAIL;

    LoadTextures();

    m_Audio.Start(m_hWnd, false);
    LoadSounds();
    ApplyVolumes();
    // The audio scene follows the state, so a rebuilt device in mid-battle gets the game's sounds
    // back and not the menu's. The cues must be loaded and their volumes set by now.
    if (m_nAppState == APPSTATE_MENU)
        EnterMenuAudio();
    else if (m_nAppState == APPSTATE_BATTLE)
        EnterGameAudio();
    // Without its fonts or dialogs the menu would show only its background and take no input:
    // the player could not even leave. It ends the program like a missing texture does.
    if (FAILED(m_pLUSystem->Create(m_pDevice, m_nWidth, m_nHeight))) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "ERROR: can't create the menus");
        m_bFatal = 1;
    }

    m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    m_pDevice->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREMAG, D3DFILTER_LINEAR);
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREMIN, D3DFILTER_LINEAR);
    for (DWORD stage = 0; stage < 2; ++stage) {
        m_pDevice->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        m_pDevice->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        m_pDevice->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    }

    // The context is a member, so its address stays the same when the device is replaced; only its
    // contents are filled in anew.
    m_RenderContext.pDirect3D = m_pDirect3D;
    m_RenderContext.pDevice = m_pDevice;
    m_RenderContext.pTexManager = &m_TexManager;
    m_pRenderContext = &m_RenderContext;

    // The panel is laid out on a 1024 x 768 design, where it takes the full width of the bottom
    // strip from y = 630 to 768. Shots and hovering on its map come back through ShootAt and
    // HoverAt.
    g_pGameUI = new LUDialogGameUI(0, "menu\\GameMenu.dds", m_pLUSystem->RectFromDesign(0, 630, 1024, 768), ShootAt,
        HoverAt);
    g_pGameUI->Create(m_pDevice);
    // The panel is new, so it is told the nations of the last StartGame again; before the first
    // game both are neutral.
    g_pGameUI->SetNations(m_pDevice, m_nShownPlayerNation, m_nShownOpponentNation);

    // A battle that outlived the old device needs the new screen size in its camera. RestoreTurn
    // waits until the panel exists, because OnTurnChanged and the other reports are dropped while
    // g_pGameUI is null.
    if (m_bGameLoaded) {
        if (m_pCamera)
            m_pCamera->SetViewport(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight));
        if (g_pBattle)
            g_pBattle->RestoreTurn();
    }
    return S_OK;
}

HRESULT CBrinewar::RestoreDeviceObjects()
{
    // The surfaces were restored empty: refill every texture in place, so the battle's objects
    // keep the textures they hold.
    m_TexManager.Reload();
    return S_OK;
}

// Undoes InitDeviceObjects but leaves the battle, the camera and the scene objects alone, so that
// a game can go on with a new device. The panel goes before the textures are released.
HRESULT CBrinewar::DeleteDeviceObjects()
{
    if (g_pGameUI) {
        g_pGameUI->Destroy();
        DeleteAndClear(g_pGameUI);
    }
    m_Audio.Shutdown();
    m_Cues.ForgetSounds();
    if (m_pLUSystem)
        m_pLUSystem->Release();
    m_TexManager.ReleaseAll();
    m_Reflection.Release();
    m_pRenderContext = nullptr;
    for (CShipLayout* layout : m_OpponentFleet)
        delete layout;
    m_OpponentFleet.clear();
    return S_OK;
}

// EndGame comes first because it still uses the cues. The closing ShowCursor balances the one in
// OneTimeSceneInit, since Windows counts these calls.
HRESULT CBrinewar::FinalCleanup()
{
    EndGame();
    DeleteAndClear(m_pLUSystem);
    ShowCursor(TRUE);
    return S_OK;
}

// ---- States, game start and end ----

void CBrinewar::SetAppState(const int& state)
{
    // Audio changes only when the state really changes: asking for the menu while in the menu does
    // not start its music again.
    if (state == APPSTATE_MENU && state != m_nAppState) {
        // Only a battle left for the menu, as by Escape, brings up the main menu here. The battle
        // itself is not deleted: that is left to EndGame.
        if (m_nAppState == APPSTATE_BATTLE && m_pLUSystem) {
            m_pLUSystem->ShowDialog(DLG_MAINMENU);
            m_pLUSystem->SwitchToNext();
        }
        EnterMenuAudio();
    } else if (state == APPSTATE_BATTLE && state != m_nAppState) {
        EnterGameAudio();
    }
    if (state == APPSTATE_GAMEOVER)
        StopGameAudio();
    if (m_nAppState == APPSTATE_BATTLE && state != APPSTATE_BATTLE) {
        // Keys and buttons let go in the menus are never seen: start the next visit clean.
        BattleInput::LetGo(*this);
    }
    // Assigned last, since the tests above compare the old state with the new one.
    m_nAppState = state;
}

// Replaces any running game with a new one. The camera is made before the battle, which is given
// it, and the state changes only once the whole scene exists.
void CBrinewar::StartGame(bool vsComputer, std::vector<CShipLayout*>* playerFleet,
    std::vector<CShipLayout*>* opponentFleet, int playerNation, int opponentNation)
{
    EndGame();
    // EndGame returns early when no game is loaded, so the audio is stopped here as well.
    StopGameAudio();

    // Kept apart from the battle so that InitDeviceObjects can give them to a new panel.
    m_nShownPlayerNation = playerNation;
    m_nShownOpponentNation = opponentNation;
    if (g_pGameUI)
        g_pGameUI->SetNations(m_pDevice, playerNation, opponentNation);

    m_pCamera = new Camera();
    m_pCamera->SetViewport(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight));
    m_pSea = new SeaSurface(10.0f, 300.0f);
    m_pSky = new SkyCylinder(&m_RenderContext, 32, 300.0f, -1.0f, 150.0f);
    m_pGulls = new GullFlock(&m_RenderContext);
    // The function captures this object, so the gulls must not outlive it. The same holds for the
    // effects below.
    m_pGulls->playCue = [this](const char* name) { PlayCue(name, false); };
    m_pScenery = new Scenery(&m_RenderContext);

    SceneEffects* effects = new SceneEffects(&m_RenderContext);
    effects->playCue = [this](const char* name) { PlayCue(name, false); };
    g_pBattle = new Battle(&m_RenderContext, m_pCamera, vsComputer, playerFleet, opponentFleet, playerNation,
        opponentNation, OnFleetStatus, OnMapsChanged, OnTurnChanged, OnHoverCell, OnWin, OnLose, effects);
    m_bGameLoaded = 1;
    SetAppState(APPSTATE_BATTLE);
    if (g_pGameUI)
        g_pGameUI->SetCompassAngle(m_pCamera->m_fYaw);
}

// Safe to call twice, as m_bGameLoaded lets only the first call through. The state is left alone:
// OnWin and OnLose set it themselves right afterwards.
void CBrinewar::EndGame()
{
    if (!m_bGameLoaded)
        return;
    m_bNetworkStartAllowed = 0;
    StopGameAudio();
    DeleteAndClear(m_pSea);
    DeleteAndClear(m_pSky);
    DeleteAndClear(m_pScenery);
    // The battle goes before the camera it was given.
    DeleteAndClear(g_pBattle);
    DeleteAndClear(m_pGulls);
    DeleteAndClear(m_pCamera);
    m_bGameLoaded = 0;
}

// Like the other reports it is static, to be passed to the battle as a plain function. The sizes
// in brackets are not checked: an array parameter is only a pointer, and the battle must supply
// that many entries.
void CBrinewar::OnFleetStatus(int player[4], int opponent[4])
{
    if (g_pGameUI)
        g_pGameUI->SetFleetCounts(player, opponent);
}

void CBrinewar::OnMapsChanged(int player[100], int opponent[100])
{
    if (g_pGameUI)
        g_pGameUI->SetMapGrids(player, opponent);
}

void CBrinewar::OnTurnChanged(bool playerMayShoot)
{
    if (g_pGameUI)
        g_pGameUI->ResetMapAim(playerMayShoot);
}

void CBrinewar::OnHoverCell(int x, int y)
{
    if (g_pGameUI)
        g_pGameUI->SetMapAim(x, y);
}

// EndGame deletes the battle that makes this call, so the battle must not touch its members once
// this returns.
void CBrinewar::OnWin(int score)
{
    CBrinewar* app = GetInstance();
    app->m_HighScores.AddWin(app->m_strPlayerName.c_str(), score);
    app->EndGame();
    app->SetAppState(APPSTATE_GAMEOVER);
    // SetAppState stops the game's audio on entering the game-over state, so the cue is started
    // after it. OnLose keeps the same order.
    app->PlayCue("Win", false);
    app->ShowEndScreen(DLG_ENDGAME_WON);
}

void CBrinewar::OnLose()
{
    CBrinewar* app = GetInstance();
    app->EndGame();
    app->SetAppState(APPSTATE_GAMEOVER);
    app->PlayCue("Lose", false);
    app->ShowEndScreen(DLG_ENDGAME_LOST);
}

void CBrinewar::ShowEndScreen(int dialog)
{
    if (!m_pLUSystem)
        return;
    m_pLUSystem->ShowDialog(dialog);
    m_pLUSystem->SwitchToNext();
}

void CBrinewar::ShootAt(int x, int y)
{
    // A shot from the panel's map is held to the rules of a click in the field.
    if (g_pBattle)
        g_pBattle->TryPlayerShot(x, y);
}

// The way from the panel's map to the field; OnHoverCell is the way back, from the battle to the
// map.
void CBrinewar::HoverAt(int x, int y)
{
    if (g_pBattle)
        g_pBattle->SetHoverCell(x, y);
}

// Static, so it finds the camera through g_pApp. A camera exists only while a game is loaded;
// otherwise the call does nothing.
void CBrinewar::CameraTopView()
{
    if (g_pApp && g_pApp->m_pCamera)
        g_pApp->m_pCamera->TopView();
}

void CBrinewar::CameraSideView()
{
    if (g_pApp && g_pApp->m_pCamera)
        g_pApp->m_pCamera->SideView();
}

void CBrinewar::ForwardShootTwin(int x, int y)
{
    if (g_pBattle)
        g_pBattle->ShootTwin(x, y);
}

// ---- Sound cues and audio scenes ----

void CBrinewar::PlayCue(const std::string& name, bool loop) { m_Cues.PlayCue(name, loop); }

void CBrinewar::PauseCue(const std::string& name) { m_Cues.PauseCue(name); }

void CBrinewar::ResumeCue(const std::string& name) { m_Cues.ResumeCue(name); }

void CBrinewar::StopCue(const std::string& name) { m_Cues.StopCue(name); }

void CBrinewar::SetMusicVolume(float v) { m_Cues.SetMusicVolume(v); }

void CBrinewar::SetEffectsVolume(float v) { m_Cues.SetEffectsVolume(v); }

void CBrinewar::EnterMenuAudio() { m_Cues.EnterMenuAudio(); }

void CBrinewar::EnterGameAudio() { m_Cues.EnterGameAudio(); }

void CBrinewar::StopGameAudio() { m_Cues.StopGameAudio(); }

void CBrinewar::PauseGameAudio() { m_Cues.PauseGameAudio(); }

// ---- Frame and input ----

HRESULT CBrinewar::RenderFrame()
{
    if (m_bQuit)
        return S_OK;
    // Network glue: what the receive threads posted since the last frame.
    m_pNetworkGame->ReadNetEvents();
    POINT cursor;
    GetCursorPos(&cursor);
    SetCursorPos(cursor.x, cursor.y);

    // A new display mode asked for by the options screen takes effect before anything is drawn.
    if (m_pLUSystem && m_pLUSystem->IsVideoModeChangeRequested()) {
        // The new size must be in m_nWidth and m_nHeight before the mode is changed. The request
        // is cleared afterwards, so that the next frame does not change it again.
        LoadSettings();
        ChangeDisplayMode();
        m_pLUSystem->m_bVideoModeChangeRequested = false;
    }

    // The framework counts in milliseconds, the updates in seconds: a frame of 20 ms gives dt =
    // 0.02.
    const float time = static_cast<float>(m_fTime * 0.001);
    const float dt = static_cast<float>(m_fFrameTime * 0.001);
    if (m_nAppState == APPSTATE_MENU || m_nAppState == APPSTATE_GAMEOVER) {
        if (m_pLUSystem) {
            m_pLUSystem->Update(time, dt);
            HRESULT hr = m_pLUSystem->Render(m_pDevice);
            if (hr < 0)
                return hr;
        }
        return DrawCursor();
    }
    // RenderScene uses the camera, the sky, the scenery, the sea, the gulls and the battle without
    // testing them. This check is what guarantees that they exist.
    if (m_nAppState != APPSTATE_BATTLE || !m_bGameLoaded)
        return S_OK;

    // Drawn before the updates, so the picture shows the result of the previous frame's update.
    // The other way round, a battle that ended in its update would leave null pointers to draw.
    HRESULT hr = RenderScene();
    if (hr < 0)
        return hr;
    // Takes milliseconds, not dt: a held arrow key asks for 0.001 radian per millisecond, so 0.02
    // radian in a 20 ms frame.
    SteerCamera(m_fFrameTime);
    // The battle may end inside its update and delete the scene: each step looks again.
    if (m_pSea)
        m_pSea->Update(m_pCamera, dt);
    if (g_pBattle)
        g_pBattle->Update(dt);
    if (m_pGulls)
        m_pGulls->Update(dt);
    if (g_pGameUI) {
        // The camera is tested again because the battle's update may just have deleted it, while
        // the panel lives on.
        if (m_pCamera)
            g_pGameUI->SetCompassTarget(m_pCamera->m_fYaw);
        g_pGameUI->Update(time, dt);
    }
    return S_OK;
}

void CBrinewar::SteerCamera(double frameMs) { BattleInput::SteerCamera(*this, frameMs); }

HRESULT CBrinewar::RenderScene()
{
    CRenderStateGuard blending(m_pDevice, D3DRENDERSTATE_ALPHABLENDENABLE);
    blending.Set(FALSE);
    RenderContext* context = &m_RenderContext;

    D3DRECT whole = {0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight)};
    if (m_pViewport)
        m_pViewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);

    // Pass 1: the sky, the land and what flies over the sea.
    HRESULT hr = m_pDevice->BeginScene();
    if (hr < 0)
        return hr;
    m_pCamera->ApplyTransforms(context);
    m_pSky->Render(context);
    // Light 0 serves the player's view and light 1 the mirrored one. Each is switched off after
    // its objects, so the sky, the sea and the panel are drawn without them.
    EnableLight(0, true);
    m_pScenery->Render(context);
    g_pBattle->RenderShotAndDebris(context);
    EnableLight(0, false);
    if ((hr = m_pDevice->EndScene()) < 0)
        return hr;

    // Pass 2: everything the sea mirrors, seen from below it, into the reflection texture. A
    // device without a format for it has no reflection: the sea carries none.
    if (IDirectDrawSurface4* reflection = m_TexManager.GetSurface("render")) {
        SetTextureTarget(reflection, nullptr);
        // The texture and the back buffer have separate viewports, so the viewport is changed
        // along with the target, here and again in pass 3.
        m_pDevice->SetCurrentViewport(m_Reflection.m_pViewport);
        if (m_Reflection.m_pViewport)
            m_Reflection.m_pViewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00175FCE, 1.0f, 0);
        if ((hr = m_pDevice->BeginScene()) < 0)
            return hr;
        // A temporary camera, so mirroring leaves the player's own camera untouched.
        Camera mirrored;
        m_pCamera->GetMirrored(&mirrored);
        mirrored.ApplyTransforms(context);
        m_pSky->RenderReflection(context);
        EnableLight(1, true);
        m_pScenery->Render(context);
        g_pBattle->RenderReflection(context);
        m_pGulls->Render(context);
        EnableLight(1, false);
        if ((hr = m_pDevice->EndScene()) < 0)
            return hr;
    }

    // Pass 3: the sea carrying the reflection, then the ships, the gulls and the panel.
    SetTextureTarget(m_pBackBuffer, nullptr);
    // Nothing is cleared for this pass: the sea and ships are added to the sky and land that pass
    // 1 left in the back buffer.
    m_pDevice->SetCurrentViewport(m_pViewport);
    if ((hr = m_pDevice->BeginScene()) < 0)
        return hr;
    // Applied again because pass 2 left the mirrored camera's transforms in the device.
    m_pCamera->ApplyTransforms(context);
    m_pDevice->SetTexture(0, m_TexManager.GetTexture("render"));
    m_pSea->Render(context, m_pCamera);
    // Unbound after the sea so that the texture is no longer in use as a source when the next
    // frame draws into it.
    m_pDevice->SetTexture(0, nullptr);
    EnableLight(0, true);
    g_pBattle->Render(context);
    m_pGulls->Render(context);
    EnableLight(0, false);
    if (g_pGameUI)
        g_pGameUI->Draw(m_pDevice, 0, 0, true);
    if ((hr = m_pDevice->EndScene()) < 0)
        return hr;

    // The cursor has a scene of its own after the panel's, which puts it on top of everything.
    return DrawCursor();
}

// Draws the pointer as a textured quad in screen coordinates, since the system's cursor is hidden.
// With the pointer at (100, 50) it covers x from 100 to 120 and y from 50 to 70. The corners run
// bottom left, top left, top right, bottom right, the order a triangle fan needs.
HRESULT CBrinewar::DrawCursor()
{
    POINT p;
    GetCursorPos(&p);
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    // Its hot spot is the top-left corner; 20 x 20 pixels at every resolution.
    D3DTLVERTEX quad[4] = {
        {x, y + 20.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0.0f, 1.0f},
        {x, y, 0.0f, 1.0f, 0xFFFFFFFF, 0, 0.0f, 0.0f},
        {x + 20.0f, y, 0.0f, 1.0f, 0xFFFFFFFF, 0, 1.0f, 0.0f},
        {x + 20.0f, y + 20.0f, 0.0f, 1.0f, 0xFFFFFFFF, 0, 1.0f, 1.0f},
    };
    HRESULT hr = m_pDevice->BeginScene();
    if (hr < 0)
        return hr;
    m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // The game-over screens use the game's cursor, not the menu's.
    m_pDevice->SetTexture(0, m_TexManager.GetTexture(m_nAppState == APPSTATE_MENU ? "menu_cursor" : "game_cursor"));
    m_pDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With wrapping, linear filtering would blend in texels from the opposite edge and leave a
    // fringe around the cursor.
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSU, D3DTADDRESS_CLAMP);
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSV, D3DTADDRESS_CLAMP);
    // The vertices are white, so multiplying by them leaves the texture's colour as it is; the
    // alpha comes from the texture alone.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_pDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, quad, 4, 0);
    // The device keeps these states from frame to frame. Blending goes off and wrapping and depth
    // come back on, so that the next frame's objects do not inherit the cursor's settings.
    m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSU, D3DTADDRESS_WRAP);
    m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREADDRESSV, D3DTADDRESS_WRAP);
    m_pDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    return m_pDevice->EndScene();
}

void CBrinewar::EnableLight(int index, bool on)
{
    // A light that was not created is skipped, as is any index but 0 and 1, so the passes can call
    // this without checking.
    if (index < 0 || index > 1 || m_Reflection.m_apLights[index] == nullptr)
        return;
    D3DLIGHT2 light;
    std::memset(&light, 0, sizeof light);
    light.dwSize = sizeof light;
    // Reads the light back first, so that SetLight changes only the flags and keeps its colour and
    // direction.
    if (m_Reflection.m_apLights[index]->GetLight(&light) < 0)
        return;
    light.dwFlags = on ? D3DLIGHT_ACTIVE : 0;
    m_Reflection.m_apLights[index]->SetLight(&light);
}

// The state is looked at once, before the handlers run: an Escape that takes the battle to the
// menu is not handed to the menu system as well. The framework then gets the message in either
// case.
LRESULT CBrinewar::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_nAppState == APPSTATE_MENU || m_nAppState == APPSTATE_GAMEOVER) {
        if (m_pLUSystem)
            m_pLUSystem->OnWindowMessage(uMsg, wParam, lParam);
    } else if (m_nAppState == APPSTATE_BATTLE) {
        BattleInput::OnMessage(*this, uMsg, wParam);
    }
    return CDX6App::WndProc(hWnd, uMsg, wParam, lParam);
}

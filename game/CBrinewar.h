// The game: one application object that owns the data, the settings, the textures, the sounds and
// the GUI system, runs the menus and the battle, and ties the battle to the in-game panel.
//
// The battle's scene objects exist only between StartGame and EndGame; the panel, the lights and
// the reflection viewport only while a device exists. The one RenderContext lives as long as the
// game and is refreshed on each device creation, so a battle kept across a display-mode change
// never holds a stale record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CDX6App.h"
#include "framework/CTexManager6.h"
#include "framework/DeviceEnumerator.h"
#include "audio/CAudioManager.h"
#include "game/GameSettings.h"
#include "game/HighScoreTable.h"
#include "game/NetworkGame.h"
#include "game/ReflectionObjects.h"
#include "game/RenderContext.h"
#include "game/SoundCues.h"
#include "net/NetEventQueue.h"
#include "vfs/CFileSystem.h"

class Battle;
class Camera;
class CShipLayout;
class GullFlock;
class LUDialogGameUI;
class LUSystem;
class LXmlWrapper;
class NetworkSession;
class Scenery;
class SeaSurface;
class SkyCylinder;

enum AppState {
    APPSTATE_NONE = 0,  // only between construction and OneTimeSceneInit
    APPSTATE_MENU = 1,
    APPSTATE_BATTLE = 2,
    APPSTATE_GAMEOVER = 3,
};

enum GameMode {
    GAMEMODE_NETWORK = 1,
    GAMEMODE_COMPUTER = 2,
};

// Nation index of the fleets, the ship textures and the panel's flag.
enum Nation {
    NATION_SPAIN = 0,
    NATION_PORTUGAL = 1,
    NATION_HOLLAND = 2,
    NATION_ENGLAND = 3,
    NATION_FRANCE = 4,
    NATION_NEUTRAL = 5,
    NATION_COUNT = 6,
};

class CBrinewar : public CDX6App {
public:
    // Touches no window, device or file but the high scores.
    CBrinewar();
    ~CBrinewar() override;
    CBrinewar(const CBrinewar&) = delete;
    CBrinewar& operator=(const CBrinewar&) = delete;

    static CBrinewar* GetInstance();

    // ---- Framework hooks ----
    HRESULT OneTimeSceneInit() override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT FinalCleanup() override;
    HRESULT RenderFrame() override;
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // ---- Accessors ----
    CTexManager6* GetTextureManager() { return &m_TexManager; }
    NetworkSession* GetNetworkSession() { return m_pNetworkSession; }
    LXmlWrapper* GetSettings() { return &m_Settings.GetXml(); }
    GameSettings& GetGameSettings() { return m_Settings; }
    MelkVFS::CFileSystem& GetFileSystem() { return m_FileSystem; }
    LUSystem* GetLUSystem() { return m_pLUSystem; }
    uint32_t GetTextureFormat() const { return m_nTextureFormat; }
    int* GetAppStatePtr() { return &m_nAppState; }
    int GetAppState() const { return m_nAppState; }
    std::string GetExeDir() const { return m_strExeDir; }
    std::string GetPlayerName() const { return m_strPlayerName; }
    std::string GetOpponentName() const { return m_strOpponentName; }
    void SetPlayerName(const std::string& name) { m_strPlayerName = name; }
    void SetOpponentName(const std::string& name) { m_strOpponentName = name; }
    int GetGameMode() const { return m_nGameMode; }
    std::vector<CShipLayout*>* GetPlayerFleet() { return m_pPlayerFleet; }
    int GetPlayerNation() const { return m_nPlayerNation; }
    std::string GetRemotePlayerName() const { return m_strRemotePlayerName; }
    void SetRemotePlayerName(const std::string& name) { m_strRemotePlayerName = name; }
    void SetOpponentFlag(int nation) { m_nOpponentNation = nation; }
    int CountPlayerShipsAfloat() const;
    int CountOpponentShipsAfloat() const;
    RenderContext* GetRenderContext() { return m_pRenderContext; }
    Camera* GetCamera() { return m_pCamera; }

    // ---- Start-up ----
    // Fills the executable's folder from the module path (without a trailing separator).
    virtual void FindExeDir();
    // Mounts exeDir\resources, a folder or an archive; true when the mount succeeded.
    bool MountResources();
    // Reads settings.xml and videomodes.xml and takes the chosen display mode; false, with an
    // ERROR logged, when settings.xml cannot be read.
    bool LoadSettings();
    // The texture table, the render target, the reflection viewport and the two lights; a file
    // that cannot be opened is fatal.
    HRESULT LoadTextures();
    void LoadSounds();
    void ApplyVolumes();

    // ---- States, game start and end ----
    void SetAppState(const int& state);
    void StartGame(bool vsComputer, std::vector<CShipLayout*>* playerFleet, std::vector<CShipLayout*>* opponentFleet,
        int playerNation, int opponentNation);
    // Removes the running battle, if any; safe at any time.
    void EndGame();

    // The battle's callbacks, in the order the battle takes them.
    static void OnFleetStatus(int player[4], int opponent[4]);
    static void OnMapsChanged(int player[100], int opponent[100]);
    static void OnTurnChanged(bool playerMayShoot);
    static void OnHoverCell(int x, int y);
    static void OnWin(int score);
    static void OnLose();

    // The panel's callbacks.
    static void ShootAt(int x, int y);
    static void HoverAt(int x, int y);
    static void CameraTopView();
    static void CameraSideView();
    static void ForwardShootTwin(int x, int y);

    // ---- Sound cues and audio scenes ----
    virtual void PlayCue(const std::string& name, bool loop);
    void PauseCue(const std::string& name);
    void ResumeCue(const std::string& name);
    void StopCue(const std::string& name);
    // 0 to 1.
    void SetMusicVolume(float v);
    void SetEffectsVolume(float v);
    virtual void EnterMenuAudio();
    virtual void EnterGameAudio();
    virtual void StopGameAudio();
    void PauseGameAudio();

    // ---- Frame and input ----
    HRESULT RenderScene();
    // The keys and screen edges held during a frame of that many milliseconds turn and zoom.
    void SteerCamera(double frameMs);
    HRESULT DrawCursor();
    void EnableLight(int index, bool on);

    // ---- Network glue (forwarded to its own class) ----
    NetworkGame& GetNetworkGame() { return *m_pNetworkGame; }
    HRESULT HostSession(const char* sessionName, const char* playerName) {
        return m_pNetworkGame->HostSession(sessionName, playerName);
    }
    HRESULT CloseHostedSession() { return m_pNetworkGame->CloseHostedSession(); }
    void DropJoinedPlayer() { m_pNetworkGame->DropJoinedPlayer(); }
    HRESULT SendAcceptedByServer() { return m_pNetworkGame->SendAcceptedByServer(); }
    void RefreshSessionList() { m_pNetworkGame->RefreshSessionList(); }
    HRESULT JoinSelectedSession(int index) { return m_pNetworkGame->JoinSelectedSession(index); }
    HRESULT LeaveSession(bool destroyOwnPlayer) { return m_pNetworkGame->LeaveSession(destroyOwnPlayer); }
    void LeaveNetworkGame() { m_pNetworkGame->LeaveNetworkGame(); }
    HRESULT SendBeforeGameInfo() { return m_pNetworkGame->SendBeforeGameInfo(); }
    std::vector<uint8_t> BuildBeforeGameInfo() const { return m_pNetworkGame->BuildBeforeGameInfo(); }
    bool ReceiveBeforeGameInfo(const uint8_t* packet, size_t size) {
        return m_pNetworkGame->ReceiveBeforeGameInfo(packet, size);
    }
    void ShowServerList() { m_pNetworkGame->ShowServerList(); }
    void RegisterNetMessages() { m_pNetworkGame->RegisterNetMessages(); }
    void UnregisterNetMessages() { m_pNetworkGame->UnregisterNetMessages(); }
    HRESULT RegisterNetMessage(const char* name) { return m_pNetworkGame->RegisterNetMessage(name); }
    HRESULT UnregisterNetMessage(const char* name) { return m_pNetworkGame->UnregisterNetMessage(name); }
    int QueueNetEvent0(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(0, data, size); }
    int QueueNetEvent1(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(1, data, size); }
    int QueueNetEvent2(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(2, data, size); }
    int QueueNetEvent3(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(3, data, size); }
    int QueueNetEvent4(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(4, data, size); }
    int QueueNetEvent5(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(5, data, size); }
    int QueueNetEvent6(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(6, data, size); }
    int QueueNetEvent7(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(7, data, size); }
    int QueueNetEvent8(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(8, data, size); }
    int QueueNetEvent9(const void* data, uint32_t size) { return m_pNetworkGame->QueueNetEvent(9, data, size); }
    void SetRemoteAimedCell(int x, int y) { m_pNetworkGame->SetRemoteAimedCell(x, y); }
    std::vector<int> ReadNetEvents() { return m_pNetworkGame->ReadNetEvents(); }

private:
    // Gone before m_NetEvents, into which its session's receive threads post (see ~CBrinewar).
    std::unique_ptr<NetworkGame> m_pNetworkGame = std::make_unique<NetworkGame>(*this);

public:
    // ---- end of network glue ----

private:
    void ShowEndScreen(int dialog);

public:
    // Public for the screens, which write or read them directly.
    NetworkSession* m_pNetworkSession;
    NetEventQueue m_NetEvents;
    uint8_t m_abKeyDown[128];
    Camera* m_pCamera;
    Scenery* m_pScenery;
    SeaSurface* m_pSea;
    SkyCylinder* m_pSky;
    uint8_t m_bLeftDrag;
    uint8_t m_bRightDrag;
    uint8_t m_bMouseAtLeftEdge;
    uint8_t m_bMouseAtRightEdge;
    uint32_t m_nTextureFormat;
    int m_nAppState;
    uint8_t m_bGameLoaded;
    uint8_t m_bNetworkStartAllowed;
    LUSystem* m_pLUSystem;
    GullFlock* m_pGulls;
    int m_nShownPlayerNation;
    int m_nShownOpponentNation;
    RenderContext* m_pRenderContext;
    HighScoreTable m_HighScores;
    int m_nGameMode;
    std::string m_strPlayerName;
    std::string m_strOpponentName;
    std::vector<CShipLayout*>* m_pPlayerFleet;
    int m_nPlayerNation;
    uint32_t m_nPeerPlayerId;
    int m_nOpponentNation;
    std::string m_strRemotePlayerName;
    std::vector<CShipLayout*> m_OpponentFleet;

protected:
    GameSettings m_Settings;
    DeviceEnumerator m_DeviceEnumerator;
    CTexManager6 m_TexManager;
    MelkVFS::CFileSystem m_FileSystem;
    std::string m_strExeDir;
    CAudioManager m_Audio;
    // Holds the audio manager's sounds; the destructor ends the sound thread before they go.
    SoundCues m_Cues;

private:
    // The reflection pass's viewport and the two lights (0 main, 1 reflection), per device.
    ReflectionObjects m_Reflection;
    RenderContext m_RenderContext;
};

extern CBrinewar* g_pApp;
extern Battle* g_pBattle;
extern LUDialogGameUI* g_pGameUI;

// The real game run headless and driven like a player would: by window messages posted to its
// window, one script step at a time, each step run after a frame has been drawn and before it is
// presented. Records the hooks and audio scenes it passes through and can save the back buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScreenPoints.h"
#include "game/CBrinewar.h"

class GameHarness : public CBrinewar {
public:
    // One step: runs after each frame until it returns true, then the next step starts.
    struct Step {
        std::string name;
        std::function<bool(GameHarness&)> run;
        int maxFrames = 600;  // a step taking longer failed: the game is closed
    };

    // A step that waits `frames` frames from its first one, then acts once.
    static Step After(const std::string& name, int frames, std::function<void(GameHarness&)> act);

    // A step that starts a battle against the computer, with a fleet laid at random.
    static Step StartBattle(int playerNation, int opponentNation);

    // exeDir empty: the folder of the running program (build/bin, with the generated data).
    explicit GameHarness(const std::string& exeDir = "");

    // Runs the whole game with the steps; closes it after the last one. The exit status of Run.
    int Play(std::vector<Step> steps);
    // The step that did not happen in time, or empty.
    const std::string& FailedStep() const { return m_strFailed; }
    // The index of the step running when the game ended (the count of steps once all ran).
    size_t StepReached() const { return m_nStep < m_Steps.size() ? m_nStep : m_Steps.size(); }

    // ---- The menus ----
    // The id of the dialog shown, or -1.
    int CurrentDialog() const;
    // That dialog is shown and has slid into its place.
    bool DialogSettled(int id) const;

    // ---- Input, posted to the window ----
    void Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void MoveTo(int x, int y);
    void Click(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    void LeftDown(int x, int y);
    void LeftUp(int x, int y);
    void Key(WPARAM vk);
    void Type(const std::string& text);
    // A position of the 1024 x 768 design layout in screen pixels, as the screens place it.
    int DesignX(int x) const;
    int DesignY(int y) const;
    void Click(const DesignPoint& p);
    // Presses the left button at `from` and moves to `to` in ten steps, holding it.
    void DragTo(const DesignPoint& from, const DesignPoint& to);
    void LeftUp(const DesignPoint& p);

    // ---- Frames ----
    // The back buffer as drawn by the last frame, RGBA8, top row first.
    bool ReadBackBuffer(int* width, int* height, std::vector<uint8_t>* rgba);
    bool SaveBackBuffer(const std::string& path);
    // 0xRRGGBB at (x, y) of the back buffer, or 0xFFFFFFFF when unreadable.
    uint32_t PixelAt(int x, int y);

    // Hook names and audio scenes, in call order ("OneTimeSceneInit", "menu audio", "cue Win", ...).
    std::vector<std::string> events;
    int frames = 0;
    // Runs inside every frame, before the step.
    std::function<void(GameHarness&)> onFrame;

    // ---- Recording overrides ----
    void FindExeDir() override;
    HRESULT OneTimeSceneInit() override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT FinalCleanup() override;
    HRESULT RenderFrame() override;
    void PlayCue(const std::string& name, bool loop) override;
    void EnterMenuAudio() override;
    void EnterGameAudio() override;
    void StopGameAudio() override;

    // ---- Device calls, recorded while `recordDevice` is set ----
    // "BeginScene", "EndScene", "target back" or "target <texture>", "draw <texture> <fvf> <count>"
    // with the texture bound to stage 0 ("none" without one), "view <index>" into `views`, and
    // "frame" at each frame's start.
    bool recordDevice = false;
    std::vector<std::string> deviceCalls;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT SetRenderTarget(IDirectDrawSurface4* surface, DWORD flags) override;
    HRESULT SetTexture(DWORD stage, IDirect3DTexture2* texture) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD vertexCount,
        LPWORD indices, DWORD indexCount, DWORD flags) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    // Each view transform set while recording, in order.
    std::vector<D3DMATRIX> views;
    // The texture table's name of a texture or surface of this device, or "?".
    std::string TextureName(const void* textureOrSurface);

    // The id settings.xml names a display mode by, or -1 when the machine has no such mode.
    int ModeId(DWORD width, DWORD height, DWORD bits) const;

    // Events recorded since the mark, and a new mark.
    std::vector<std::string> EventsSince(size_t mark) const;
    size_t Mark() const { return events.size(); }

private:
    std::string m_strHarnessExeDir;
    std::vector<Step> m_Steps;
    size_t m_nStep = 0;
    int m_nStepFrames = 0;
    std::string m_strFailed;
    std::string m_strStage0 = "none";
    std::map<const void*, std::string> m_TextureNames;  // of the current device, filled at first use
};

// What the GUI objects and controls ask of their host, answered by the GUI system and the game:
// the screen size and its scaling, the frame and running time, dialog switching, the game's
// textures, folder, sound cues and volumes, and text in the system's fonts.
#pragma once

#include "Lum/controls/luaudioservices.h"
#include "Lum/controls/lutextservices.h"
#include "Lum/luhost.h"

class LUSystem;

class LUSystemHost : public LUHost, public LUTextServices, public LUAudioServices {
public:
    explicit LUSystemHost(LUSystem& system) : m_System(system) {}

    // The integer forms are the truncations of the system's own scaling.
    int PermilleToPixelsX(int permille) const override;
    int PermilleToPixelsY(int permille) const override;
    int ScaleX(int designPixels) const override;
    float FrameTimeMs() const override;
    void SwitchToNext() override;
    void PostToCurrentDialog(const LUMessage& message) override;
    CTexManager6* GetTextureManager() const override;
    std::string GetExeDir() const override;
    void PlayCue(const char* name) override;
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId) override;

    double RunningTimeMs() const override;
    float TextWidth(int fontId, const char* text) const override;
    float TextHeight(int fontId, const char* text) const override;
    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour, uint32_t flags,
                     int fontId) override;

    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;

private:
    LUSystem& m_System;
};

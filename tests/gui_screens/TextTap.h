// Stands between the dialogs and the GUI system's host: passes every call on, keeps each caption
// drawn with its place and colour, and can leave the captions out of the picture.
#pragma once

#include <string>
#include <vector>

#include "Lum/controls/luaudioservices.h"
#include "Lum/controls/lutextservices.h"
#include "Lum/luhost.h"

class TextTap : public LUHost, public LUTextServices, public LUAudioServices {
public:
    struct Text {
        std::string text;
        float x, y, scale;
        D3DCOLOR colour;
        uint32_t flags;
        int fontId;
    };

    // Installs itself in place of the current host, which must offer all three services.
    TextTap();
    ~TextTap() override;

    int PermilleToPixelsX(int permille) const override { return m_Host.PermilleToPixelsX(permille); }
    int PermilleToPixelsY(int permille) const override { return m_Host.PermilleToPixelsY(permille); }
    int ScaleX(int designPixels) const override { return m_Host.ScaleX(designPixels); }
    float FrameTimeMs() const override { return m_Host.FrameTimeMs(); }
    void SwitchToNext() override { m_Host.SwitchToNext(); }
    void PostToCurrentDialog(const LUMessage& message) override { m_Host.PostToCurrentDialog(message); }
    CTexManager6* GetTextureManager() const override { return m_Host.GetTextureManager(); }
    std::string GetExeDir() const override { return m_Host.GetExeDir(); }
    void PlayCue(const char* name) override;
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId) override;
    bool IsShiftDown() const override { return shift; }

    double RunningTimeMs() const override { return m_Text.RunningTimeMs(); }
    float TextWidth(int fontId, const char* text) const override { return m_Text.TextWidth(fontId, text); }
    float TextHeight(int fontId, const char* text) const override { return m_Text.TextHeight(fontId, text); }
    HRESULT DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour, uint32_t flags,
                     int fontId) override;

    void SetMusicVolume(float volume) override { m_Audio.SetMusicVolume(volume); }
    void SetEffectsVolume(float volume) override { m_Audio.SetEffectsVolume(volume); }

    bool drawText = true;
    // A colour every text is drawn in instead of its own (0: its own).
    D3DCOLOR paint = 0;
    bool shift = false;
    std::vector<Text> texts;
    std::vector<std::string> cues;

private:
    LUHost& m_Host;
    LUTextServices& m_Text;
    LUAudioServices& m_Audio;
};

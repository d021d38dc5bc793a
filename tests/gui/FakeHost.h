// A GUI host for the tests: a fixed screen, a settable frame time, Shift key, texture manager and
// executable folder, and a record of the dialog switches, posted messages, cues and captions.
// Installs itself for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "Lum/luhost.h"

class FakeHost : public LUHost {
public:
    FakeHost() { LUHost::SetCurrent(this); }
    ~FakeHost() override { LUHost::SetCurrent(nullptr); }

    int PermilleToPixelsX(int permille) const override { return permille * width / 1000; }
    int PermilleToPixelsY(int permille) const override { return permille * height / 1000; }
    int ScaleX(int designPixels) const override { return designPixels * width / 1024; }
    void PlayCue(const char* name) override { cues.emplace_back(name); }
    HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3*, float x, float y, const char* text,
                           D3DCOLOR colour, uint32_t flags, int fontId) override {
        texts.push_back(Text{factorX, factorY, x, y, text, colour, flags, fontId});
        return S_OK;
    }
    float FrameTimeMs() const override { return frameMs; }
    void SwitchToNext() override { ++switches; }
    void PostToCurrentDialog(const LUMessage& message) override { posted.push_back(message); }
    bool IsShiftDown() const override { return shift; }
    CTexManager6* GetTextureManager() const override { return textures; }
    std::string GetExeDir() const override { return exeDir; }

    int width = 800;
    int height = 600;
    float frameMs = 16.67f;
    bool shift = false;
    CTexManager6* textures = nullptr;
    std::string exeDir;
    int switches = 0;
    std::vector<LUMessage> posted;
    std::vector<std::string> cues;
    struct Text {
        float factorX, factorY, x, y;
        std::string text;
        D3DCOLOR colour;
        uint32_t flags;
        int fontId;
    };
    std::vector<Text> texts;
};

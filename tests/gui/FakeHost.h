// A GUI host for the tests: a fixed screen, a settable frame time, Shift key, texture manager and
// executable folder, and a record of the dialog switches and posted messages. Installs itself for
// its lifetime.
#pragma once

#include <vector>

#include "Lum/luhost.h"

class FakeHost : public LUHost {
public:
    FakeHost() { LUHost::SetCurrent(this); }
    ~FakeHost() override { LUHost::SetCurrent(nullptr); }

    int PermilleToPixelsX(int permille) const override { return permille * width / 1000; }
    int PermilleToPixelsY(int permille) const override { return permille * height / 1000; }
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
};

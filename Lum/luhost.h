// What the GUI objects need of the GUI system and the game that run them: the screen size, the
// frame time, the Shift key, the game's textures, folder and sound cues, captions drawn by font id,
// dialog switching and posting to the current dialog. The system installs itself
// with SetCurrent; tests install their own.
#pragma once

#include <cstdint>
#include <string>

#include "Lum/lumessage.h"
#include "platform/d3d.h"

class CTexManager6;

class LUHost {
public:
    virtual ~LUHost() = default;

    virtual int PermilleToPixelsX(int permille) const = 0;
    virtual int PermilleToPixelsY(int permille) const = 0;
    // Design pixels of a 1024-wide screen to screen pixels.
    virtual int ScaleX(int designPixels) const = 0;
    // Duration of the last frame in milliseconds.
    virtual float FrameTimeMs() const = 0;
    virtual void SwitchToNext() = 0;
    virtual void PostToCurrentDialog(const LUMessage& message) = 0;
    // The game's texture manager: skins and glyphs are looked up in it by name.
    virtual CTexManager6* GetTextureManager() const = 0;
    // The executable's folder, where the "resources" place lies.
    virtual std::string GetExeDir() const = 0;
    // Plays a sound cue once.
    virtual void PlayCue(const char* name) = 0;
    // Text in the font of that id, scaled by the factors; the colour comes before the flags.
    virtual HRESULT DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y,
                                   const char* text, D3DCOLOR colour, uint32_t flags, int fontId) = 0;
    // Shift as the keyboard state reports it (high bit of the key state).
    virtual bool IsShiftDown() const;

    static LUHost* Current();
    static void SetCurrent(LUHost* host);
    // A control whose host lacks a service it needs says so, once per service, instead of
    // quietly doing nothing.
    static void ReportMissing(const char* service);
};

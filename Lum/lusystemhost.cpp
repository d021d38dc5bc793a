/*
 * Answers the requests of GUI objects by passing them on: layout, fonts and dialog switching go to
 * the LUSystem it was built with, while time, textures, folder and sound go to the game. The game
 * is looked up anew on each call through Game, so it may appear or vanish while the GUI lives.
 * Where the game or a font is missing, the getters give zero, null or an empty string and the
 * actions do nothing.
 */
#include "Lum/lusystemhost.h"

#include "Lum/lucontainer.h"
#include "Lum/lufont.h"
#include "Lum/lusystem.h"
#include "framework/CLog.h"
#include "game/CBrinewar.h"

namespace {
// Without a game (a tool or a test of the GUI alone) a control that needs it must not fail
// silently: it says once what it could not reach.
CBrinewar* Game(const char* what) {
    // The flag below is shared by all callers: the first service that finds no game is named in
    // the log, and later ones stay quiet even if they ask for something else.
    CBrinewar* game = CBrinewar::GetInstance();
    if (!game) {
        static bool s_bWarned = false;
        if (!s_bWarned) {
            CLog::GetInstance()->Write(CLog::LEVEL_ERROR, std::string("WARNING: no game for the GUI's ") + what);
            s_bWarned = true;
        }
    }
    return game;
}
}  // namespace

// Truncates toward zero: 297 thousandths of a width of 1024 are 304.128, which gives 304.
int LUSystemHost::PermilleToPixelsX(int permille) const {
    return int(m_System.PermilleToPixelsX(permille));
}

int LUSystemHost::PermilleToPixelsY(int permille) const {
    return int(m_System.PermilleToPixelsY(permille));
}

int LUSystemHost::ScaleX(int designPixels) const {
    return int(m_System.ScaleX(designPixels));
}

// Without a game no time passes: the frame lasts 0 ms.
float LUSystemHost::FrameTimeMs() const {
    const CBrinewar* game = Game("frame time");
    return game ? float(game->m_fFrameTime) : 0.0f;
}

void LUSystemHost::SwitchToNext() {
    m_System.SwitchToNext();
}

// Only the sender and the event are passed on; the system builds a new message with its other
// fields zero.
void LUSystemHost::PostToCurrentDialog(const LUMessage& message) {
    m_System.PostToCurrentDialog(message.senderId, message.event);
}

// Callers must be ready for null, which is the answer when there is no game.
CTexManager6* LUSystemHost::GetTextureManager() const {
    CBrinewar* game = Game("textures");
    return game ? game->GetTextureManager() : nullptr;
}

std::string LUSystemHost::GetExeDir() const {
    const CBrinewar* game = Game("folder");
    return game ? game->GetExeDir() : std::string();
}

void LUSystemHost::PlayCue(const char* name) {
    if (CBrinewar* game = Game("sound cues")) game->PlayCue(name, false);
}

HRESULT LUSystemHost::DrawTextScaled(float factorX, float factorY, IDirect3DDevice3* device, float x, float y,
                                     const char* text, D3DCOLOR colour, uint32_t flags, int fontId) {
    return m_System.DrawTextScaled(factorX, factorY, device, x, y, text, colour, flags, fontId);
}

double LUSystemHost::RunningTimeMs() const {
    const CBrinewar* game = Game("running time");
    return game ? game->m_fTime : 0.0;
}

// An id without a font measures as zero, in keeping with the drawing calls, which draw nothing for
// it.
float LUSystemHost::TextWidth(int fontId, const char* text) const {
    const LUFont* font = m_System.GetFont(fontId);
    return font ? font->GetTextWidth(text) : 0.0f;
}

float LUSystemHost::TextHeight(int fontId, const char* text) const {
    const LUFont* font = m_System.GetFont(fontId);
    return font ? font->GetTextHeight(text) : 0.0f;
}

HRESULT LUSystemHost::DrawText(IDirect3DDevice3* device, float x, float y, const char* text, D3DCOLOR colour,
                               uint32_t flags, int fontId) {
    return m_System.DrawText(device, x, y, text, colour, flags, fontId);
}

void LUSystemHost::SetMusicVolume(float volume) {
    if (CBrinewar* game = Game("music volume")) game->SetMusicVolume(volume);
}

void LUSystemHost::SetEffectsVolume(float volume) {
    if (CBrinewar* game = Game("sound volume")) game->SetEffectsVolume(volume);
}

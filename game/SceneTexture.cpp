/*
 * Looks up textures by name and turns shared random draws into signed fractions.
 */
#include "game/SceneTexture.h"

#include "framework/CTexManager6.h"
#include "game/Random.h"
#include "game/RenderContext.h"

IDirect3DTexture2* SceneTexture(RenderContext* context, const char* name) {
    if (!context || !context->pTexManager) return nullptr;
    return context->pTexManager->GetTexture(name);
}

// The remainder is 0..20000: a draw of 32767 leaves 12766, which gives about 0.2766.
float RandomUnit() { return float(Random::Next() % 20001 - 10000) * 0.0001f; }

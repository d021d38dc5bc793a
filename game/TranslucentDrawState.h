// The states of the translucent camera-facing particles (smoke, glitter, drops): blended by
// source alpha, no depth writes, the texture's colour and the texture's alpha times the vertex's.
// Everything it changes is put back, in reverse order, when it goes out of scope.
#pragma once

#include "framework/CRenderStateGuard.h"
#include "framework/CTextureStageStateGuard.h"

class TranslucentDrawState {
public:
    explicit TranslucentDrawState(IDirect3DDevice3* device);
    TranslucentDrawState(const TranslucentDrawState&) = delete;
    TranslucentDrawState& operator=(const TranslucentDrawState&) = delete;

private:
    CRenderStateGuard m_AlphaBlend, m_SrcBlend, m_DestBlend, m_ZWrite;
    CTextureStageStateGuard m_ColorOp, m_ColorArg1, m_AlphaOp, m_AlphaArg1, m_AlphaArg2;
};

/*
 * Sets the blending and first texture stage for translucent particles through guards that live as
 * long as the object.
 */
#include "game/TranslucentDrawState.h"

TranslucentDrawState::TranslucentDrawState(IDirect3DDevice3* device)
    : m_AlphaBlend(device, D3DRENDERSTATE_ALPHABLENDENABLE),
      m_SrcBlend(device, D3DRENDERSTATE_SRCBLEND),
      m_DestBlend(device, D3DRENDERSTATE_DESTBLEND),
      m_ZWrite(device, D3DRENDERSTATE_ZWRITEENABLE),
      m_ColorOp(device, 0, D3DTSS_COLOROP),
      m_ColorArg1(device, 0, D3DTSS_COLORARG1),
      m_AlphaOp(device, 0, D3DTSS_ALPHAOP),
      m_AlphaArg1(device, 0, D3DTSS_ALPHAARG1),
      m_AlphaArg2(device, 0, D3DTSS_ALPHAARG2) {
    m_AlphaBlend.Set(TRUE);
    m_SrcBlend.Set(D3DBLEND_SRCALPHA);
    m_DestBlend.Set(D3DBLEND_INVSRCALPHA);
    m_ZWrite.Set(FALSE);
    // The vertex colour never tints; only its alpha counts. Texture alpha 0.5 times vertex alpha
    // 0.5 blends 25% texture over 75% background.
    m_ColorOp.Set(D3DTOP_SELECTARG1);
    m_ColorArg1.Set(D3DTA_TEXTURE);
    m_AlphaOp.Set(D3DTOP_MODULATE);
    m_AlphaArg1.Set(D3DTA_TEXTURE);
    m_AlphaArg2.Set(D3DTA_DIFFUSE);
}

/*
 * Builds a bar with shortened ends, always starting from the uncut rectangle.
 */
#include "Lum/lumshapewithfixedborders2sidetruncated.h"

LUMShapeWithFixedBorders2SideTruncated::LUMShapeWithFixedBorders2SideTruncated(const RECT& rect,
                                                                               const std::string& textureName,
                                                                               int mode, float uOffset, int cut,
                                                                               int capWidth)
    : LUMShapeSimple(7, 18, rect, textureName, 0xFFFFFFFFu), m_Uncut(rect), m_nCapWidth(capWidth), m_nCut(cut),
      m_fUOffset(uOffset), m_nMode(mode) {}

HRESULT LUMShapeWithFixedBorders2SideTruncated::Create(IDirect3DDevice3*) {
    // Any other mode leaves both ends whole.
    const bool cutLeft = m_nMode == 0 || m_nMode == 2;
    const bool cutRight = m_nMode == 1 || m_nMode == 2;
    m_Rect = m_Uncut;
    if (cutLeft) m_Rect.left += m_nCut;
    if (cutRight) m_Rect.right -= m_nCut;
    // With left 100, cap 20 and cut 5, the cap runs from 105 to 120, so the middle starts where it
    // would uncut. A uOffset of 0.125 (5/20 of 0.5) then keeps the cap's scale.
    BuildBar(m_Rect, cutLeft ? m_nCapWidth - m_nCut : m_nCapWidth, cutRight ? m_nCapWidth - m_nCut : m_nCapWidth,
             cutLeft ? m_fUOffset : 0.0f, cutRight ? 1.0f - m_fUOffset : 1.0f);
    return S_OK;
}

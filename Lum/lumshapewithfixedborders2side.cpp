/*
 * Builds a bar of three pieces whose two caps keep the same given width while the middle takes the
 * rest.
 */
#include "Lum/lumshapewithfixedborders2side.h"

LUMShapeWithFixedBorders2Side::LUMShapeWithFixedBorders2Side(const RECT& rect, const std::string& textureName,
                                                             int capWidth)
    : LUMShapeSimple(5, 18, rect, textureName, 0xFFFFFFFFu), m_nCapWidth(capWidth) {}

HRESULT LUMShapeWithFixedBorders2Side::Create(IDirect3DDevice3*) {
    BuildBar(m_Rect, m_nCapWidth, m_nCapWidth, 0.0f, 1.0f);
    return S_OK;
}

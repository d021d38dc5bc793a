/*
 * A press records where the pointer went down and takes the parent's mouse capture, moves update
 * the current position, and the release gives the capture back. Draw turns the difference between
 * the two positions into the picture's offset. Once the layout is marked placed, the frame is
 * still drawn but the picture is not.
 */
#include "Lum/controls/ludragablestatic.h"

#include "Lum/lucontainer.h"
#include "Lum/lumshapewithfixedborders.h"
#include "Lum/lupoint.h"

namespace {
// Masking x keeps a negative coordinate's sign bits out of y's half: x = -1, y = 2 gives
// 0x0002FFFF.
int32_t PackPosition(int x, int y) {
    return int32_t((uint32_t(y) << 16) | (uint32_t(x) & 0xFFFFu));
}
}  // namespace

LUDragableStatic::LUDragableStatic(int32_t id, const std::string& name, const std::string& picture,
                                   const RECT& rect, LUObject* parent, int length)
    : LUObject(id, name, rect, parent), m_pPicture(new LUMShapeSimple(m_Rect, picture, 0xFFFFFFFFu)),
      m_Layout(length, true) {
    const LUPoint border = LUPoint::FromDesign(9, 9);
    SetShape(new LUMShapeWithFixedBorders(m_Rect, name, "menu\\under_ship_filling.dds", border.x, border.y));
}

LUDragableStatic::~LUDragableStatic() = default;

HRESULT LUDragableStatic::Create(IDirect3DDevice3* device) {
    m_pShape->Create(device);
    m_pPicture->Create(device);
    return S_OK;
}

void LUDragableStatic::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUObject::Draw(device, dx, dy, active);
    if (m_Layout.placed) return;
    // The pointer's travel since the press replaces dx and dy: pressed at x 100 and now at 130,
    // the picture stands 30 pixels right of its place in the dock.
    if (m_bDragging)
        m_pPicture->Draw(device, m_nCurrentX - m_nPressX, m_nCurrentY - m_nPressY, active);
    else
        m_pPicture->Draw(device, dx, dy, active);
}

bool LUDragableStatic::OnLButtonDown(int x, int y, uint32_t) {
    // A ship already on the field is moved there, not from the dock.
    if (!m_Layout.placed)
        if (auto* dialog = dynamic_cast<LUContainer*>(m_pParent)) dialog->SetCapture(this);
    m_nCurrentX = m_nPressX = x;
    m_nCurrentY = m_nPressY = y;
    m_bDragging = true;
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_PRESS);
    return true;
}

bool LUDragableStatic::OnMouseMove(int x, int y, uint32_t) {
    if (m_bDragging) {
        m_nCurrentX = x;
        m_nCurrentY = y;
    }
    return true;
}

// Ends the drag without the notification or capture release that OnLButtonUp makes.
void LUDragableStatic::LetGo() { m_bDragging = false; }

bool LUDragableStatic::OnLButtonUp(int x, int y, uint32_t) {
    if (auto* dialog = dynamic_cast<LUContainer*>(m_pParent)) dialog->ReleaseCapture();
    m_bDragging = false;
    m_nParam2 = PackPosition(x, y);
    Notify(LUEVT_CLICK);
    return true;
}

/*
 * Gives GUI elements their defaults: input is refused, drawing and device calls pass to the owned
 * skin shape if there is one, and state setters just store flags. Notify sends events upwards, to
 * the parent's OnCommand or, without a parent, through the current host to the active dialog.
 */
#include "Lum/luobject.h"

#include "Lum/luhost.h"
#include "Lum/lumshapebase.h"

LUObject::LUObject(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : m_Name(name), m_nId(id), m_Rect(rect), m_pParent(parent) {
    // The parent's rectangle is already in screen pixels, so adding its corner once is enough at
    // any depth: left 10 in a parent at 100 is stored as 110.
    if (parent) {
        const RECT& origin = parent->GetRect();
        m_Rect.left += origin.left;
        m_Rect.right += origin.left;
        m_Rect.top += origin.top;
        m_Rect.bottom += origin.top;
    }
}

LUObject::~LUObject() {
    delete m_pShape;
}

void LUObject::SetShape(LUMShapeBase* shape) {
    // The old shape is deleted first, so the new one must be a different object.
    delete m_pShape;
    m_pShape = shape;
}

bool LUObject::HitTest(const POINT* point) {
    // Right and bottom edges are excluded, so two elements sharing an edge never both claim a
    // point on it.
    return point->x >= m_Rect.left && point->x < m_Rect.right && point->y >= m_Rect.top && point->y < m_Rect.bottom;
}

void LUObject::SetVisible(bool visible) {
    m_bVisible = visible;
}

void LUObject::SetEnabled(bool enabled) {
    m_bEnabled = enabled;
}

void LUObject::SetFocused(bool focused) {
    m_bFocused = focused;
}

bool LUObject::CanFocus() {
    return false;
}

void LUObject::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    if (m_pShape) m_pShape->Draw(device, dx, dy, active);
}

void LUObject::Update(float, float) {}

void LUObject::OnMouseEnter() {
    m_bHover = true;
}

void LUObject::OnMouseLeave() {
    m_bHover = false;
}

bool LUObject::OnLButtonDown(int, int, uint32_t) {
    return false;
}

bool LUObject::OnLButtonUp(int, int, uint32_t) {
    return false;
}

bool LUObject::OnRButtonDown(int, int, uint32_t) {
    return false;
}

bool LUObject::OnRButtonUp(int, int, uint32_t) {
    return false;
}

bool LUObject::OnMouseMove(int, int, uint32_t) {
    return false;
}

bool LUObject::OnChar(char) {
    return false;
}

bool LUObject::OnCommand(const LUMessage*) {
    return false;
}

HRESULT LUObject::Create(IDirect3DDevice3* device) {
    return m_pShape ? m_pShape->Create(device) : S_OK;
}

void LUObject::LetGo() {}

HRESULT LUObject::Destroy() {
    if (m_pShape) m_pShape->Release();
    return S_OK;
}

void LUObject::Notify(int event) {
    if (m_pParent) {
        const LUMessage message = {m_pParent->GetId(), m_nId, event, m_nParam1, m_nParam2};
        m_pParent->OnCommand(&message);
        // Cleared once the parent has handled the event, so the next one does not carry old
        // values.
        m_nParam1 = 0;
        m_nParam2 = 0;
        return;
    }
    if (LUHost* host = LUHost::Current()) host->PostToCurrentDialog({0, m_nId, event, 0, 0});
}

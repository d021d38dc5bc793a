/*
 * Keeps item texts and their data in two parallel vectors, with one selected index for both.
 * Clicks on the arrow buttons arrive in OnCommand, which steps through SetSel and then sends
 * LUEVT_SELCHANGE; Draw writes the selected text over the frame. SetSel also enables or disables
 * the arrows, which exist only between Create and Destroy.
 */
#include "Lum/controls/lucombo.h"

#include <cstdlib>

#include "Lum/controls/lubutton.h"
#include "Lum/luhost.h"
#include "Lum/lumshapewithfixedborders2side.h"

LUCombo::LUCombo(int32_t id, const RECT& rect, LUObject* parent) : LUContainer(id, "", rect, parent) {
    m_bEnabled = false;
}

LUCombo::~LUCombo() = default;

void LUCombo::AddItem(const std::string& text, int data) {
    m_Items.push_back(text);
    m_Data.push_back(data);
    // Each added item puts the selection back on the first one, so choose another only after the
    // last AddItem.
    SetSel(0);
    SetEnabled(true);
}

// m_nSelected keeps its old value; GetSel hides it by returning -1 while the list is empty.
void LUCombo::Clear() {
    m_Items.clear();
    m_Data.clear();
}

int LUCombo::GetSel() const {
    return m_Items.empty() ? -1 : m_nSelected;
}

int LUCombo::SetSel(int n) {
    // A refused index leaves the selection and arrows as they were: with three items, SetSel(3)
    // returns -1.
    if (m_Items.empty() || n < 0 || size_t(n) >= m_Items.size()) return -1;
    const int last = int(m_Items.size()) - 1;
    // With three items, index 0 disables the left arrow and index 2 the right; a single item
    // disables both.
    if (m_pNext) m_pNext->SetEnabled(n != last);
    if (m_pPrevious) m_pPrevious->SetEnabled(n != 0);
    m_nSelected = n;
    return n;
}

int LUCombo::GetItemData(int n) const {
    if (n < 0 || size_t(n) >= m_Data.size()) return -1;
    return m_Data[size_t(n)];
}

// The first match wins; with no match the selection stays.
int LUCombo::SelectByData(int value) {
    for (size_t i = 0; i < m_Data.size(); ++i)
        if (m_Data[i] == value) return SetSel(int(i));
    return -1;
}

std::string LUCombo::GetSelectedText() const {
    const int sel = GetSel();
    if (sel < 0 || size_t(sel) >= m_Items.size()) return std::string();
    return m_Items[size_t(sel)];
}

bool LUCombo::OnCommand(const LUMessage* message) {
    LUContainer::OnCommand(message);
    if (message->event != LUEVT_CLICK) return false;
    if (message->senderId == ID_PREVIOUS) {
        SetSel(GetSel() - 1);
        Notify(LUEVT_SELCHANGE);
    } else if (message->senderId == ID_NEXT) {
        SetSel(GetSel() + 1);
        Notify(LUEVT_SELCHANGE);
    }
    return false;
}

void LUCombo::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    LUHost* host = LUHost::Current();
    if (!host) return;
    const std::string text = GetSelectedText();
    const float x = float(m_Rect.left + std::abs(m_Rect.right - m_Rect.left) / 2 + dx);
    const float y = float(m_Rect.top + std::abs(m_Rect.bottom - m_Rect.top) / 2 + dy) -
                    0.004f * float(host->PermilleToPixelsY(1000));
    host->DrawTextScaled(0.7f, 0.7f, device, x, y, text.c_str(), kTextColour, 0x11, 1);
}

HRESULT LUCombo::Create(IDirect3DDevice3* device) {
    LUHost* host = LUHost::Current();
    // Without a host, design sizes are used unscaled and permille positions become 0.
    const auto sx = [host](int design) { return host ? host->ScaleX(design) : design; };
    const auto px = [host](int permille) { return host ? host->PermilleToPixelsX(permille) : 0; };
    const auto py = [host](int permille) { return host ? host->PermilleToPixelsY(permille) : 0; };
    SetShape(new LUMShapeWithFixedBorders2Side(m_Rect, "menu\\Combo_box.dds", sx(70)));
    const int width = m_Rect.right - m_Rect.left;
    // The arrow rectangles are relative to the combo. At scale 1 and a width of 300, the right
    // arrow spans x 267 to 287.
    m_pPrevious = new LUButton(ID_PREVIOUS, "Menu\\combo_button_left.dds", RECT{px(15), py(20), px(35), py(40)}, this,
                               "Button1");
    m_pNext = new LUButton(ID_NEXT, "Menu\\combo_button_right.dds",
                           RECT{width - sx(33), py(20), width - sx(13), py(40)}, this, "Button1");
    AddChild(m_pPrevious);
    AddChild(m_pNext);
    const HRESULT result = LUContainer::Create(device);
    // Items added before Create found no arrows to update, so the selection is applied again, back
    // at the first item.
    SetSel(0);
    return result;
}

HRESULT LUCombo::Destroy() {
    LUContainer::Destroy();
    m_pPrevious = nullptr;
    m_pNext = nullptr;
    return S_OK;
}

/*
 * Draws a window of table rows starting at m_nTopRow and finds the hovered row while drawing.
 * Mouse moves only store the pointer; Draw turns it into m_nHoverRow, and a button release copies
 * that into m_nSelectedRow. A click therefore selects the row found by the latest Draw, not one
 * computed from the click's own position.
 */
#include "Lum/controls/lulistbox.h"

#include <algorithm>

#include "Lum/controls/lutextservices.h"
#include "Lum/lumshapewithfixedborders4side.h"

LUListBox::LUListBox(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent)
    : LUContainer(id, texture, rect, parent) {
    // Margins are 1% of the screen width and 2% of its height; without a host they stay 0.
    if (LUHost* host = LUHost::Current()) {
        m_nMarginX = int32_t(float(host->PermilleToPixelsX(1000)) * 0.01f);
        m_nMarginY = int32_t(float(host->PermilleToPixelsY(1000)) * 0.02f);
    }
    if (const LUTextServices* services = LUTextServices::Current()) m_nRowHeight = int32_t(services->TextHeight(1, "@"));
}

LUListBox::~LUListBox() = default;

void LUListBox::ScrollUp() {
    if (m_nTopRow > 0) --m_nTopRow;
}

void LUListBox::ScrollDown() {
    // The last allowed top row: 15 rows give 4, and 11 or fewer give 0, so nothing scrolls. The
    // size test also keeps the unsigned subtraction from wrapping.
    const size_t last = m_Rows.size() > size_t(kVisibleRows) ? m_Rows.size() - kVisibleRows : 0;
    if (m_nTopRow < last) ++m_nTopRow;
}

bool LUListBox::OnMouseMove(int x, int y, uint32_t) {
    m_nMouseX = x;
    m_nMouseY = y;
    return true;
}

bool LUListBox::OnLButtonUp(int, int, uint32_t) {
    if (m_bSelectable) m_nSelectedRow = m_nHoverRow;
    return true;
}

void LUListBox::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    LUTextServices* services = LUTextServices::Current();
    if (!services) return;
    const size_t shown = std::min(m_Rows.size(), size_t(kVisibleRows));
    for (size_t k = 0; k < shown; ++k) {
        const size_t index = m_nTopRow + k;
        // The owner can shorten m_Rows while m_nTopRow stays, so the window may reach past the
        // end.
        if (index >= m_Rows.size()) break;
        const int y = m_Rect.top + m_nMarginY + dy + int(k) * m_nRowHeight;
        D3DCOLOR colour = 0xFFFFFFFFu;
        // Both bounds are exclusive: a row at y 100 with height 20 takes pointer positions 101 to
        // 119.
        if (m_bEnabled && m_bHover && m_nMouseY > y && m_nMouseY < y + m_nRowHeight) {
            colour = 0xFF00FFFFu;
            m_nHoverRow = int32_t(index);
        }
        // Tested after the hover, so the selected row stays yellow under the pointer.
        if (m_bEnabled && int32_t(index) == m_nSelectedRow) colour = 0xFFFFFF00u;
        const LUListBoxRow& row = m_Rows[index];
        // A row with more cells than columns shows only the cells that have a column.
        const size_t cells = std::min(row.cells.size(), m_ColumnWidths.size());
        int x = m_Rect.left + m_nMarginX + dx;
        for (size_t c = 0; c < cells; ++c) {
            services->DrawText(device, float(x), float(y), row.cells[c].c_str(), colour, 0, 1);
            x += m_ColumnWidths[c];
        }
    }
}

HRESULT LUListBox::Create(IDirect3DDevice3* device) {
    SetShape(new LUMShapeWithFixedBorders4Side(m_Rect, "menu\\wind-list.dds", "menu\\bg_for_list.dds", 4, 4));
    LUContainer::Create(device);
    return S_OK;
}

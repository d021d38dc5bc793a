// Up to eleven rows of a multi-column table with a hover row and a selected row; its owner fills
// the columns and rows and scrolls it.
#pragma once

#include <string>
#include <vector>

#include "Lum/lucontainer.h"

struct LUListBoxRow {
    int32_t tag = 0;
    std::vector<std::string> cells;
};

class LUListBox : public LUContainer {
public:
    static constexpr int kVisibleRows = 11;

    LUListBox(int32_t id, const std::string& texture, const RECT& rect, LUObject* parent);
    ~LUListBox() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnLButtonUp(int x, int y, uint32_t keyFlags) override;
    bool OnMouseMove(int x, int y, uint32_t keyFlags) override;
    HRESULT Create(IDirect3DDevice3* device) override;

    void ScrollUp();
    void ScrollDown();

    std::vector<int32_t> m_ColumnWidths;
    std::vector<LUListBoxRow> m_Rows;
    int32_t m_nMarginX = 0;
    int32_t m_nMarginY = 0;
    int32_t m_nRowHeight = 0;
    uint32_t m_nTopRow = 0;
    int32_t m_nMouseX = 0;
    int32_t m_nMouseY = 0;
    // Table indices, not screen rows, so they stay put while the table scrolls.
    int32_t m_nSelectedRow = 0;
    int32_t m_nHoverRow = 0;
    bool m_bSelectable = true;
};

// The table: scrolling limits, the rows and cells drawn, hover and selection colours.
#include <gtest/gtest.h>

#include <string>

#include "TextHost.h"
#include "Lum/controls/lulistbox.h"

namespace {

class ListBox : public testing::Test {
protected:
    void Fill(size_t rows) {
        list.m_Rows.clear();
        for (size_t i = 0; i < rows; ++i) list.m_Rows.push_back(LUListBoxRow{int32_t(i), {std::to_string(i), "x"}});
    }
    TextHost host;  // 800 x 600: margins 8 and 12, rows 20 high
    LUListBox list{4, "", RECT{100, 50, 500, 350}, nullptr};
};

TEST_F(ListBox, LayoutFromScreenAndFont) {
    EXPECT_EQ(list.m_nMarginX, 8);
    EXPECT_EQ(list.m_nMarginY, 12);
    EXPECT_EQ(list.m_nRowHeight, 20);
}

TEST_F(ListBox, ScrollLimits) {
    struct Case {
        size_t rows;
        int downs;
        uint32_t top;
    } cases[] = {{0, 3, 0}, {11, 3, 0}, {12, 3, 1}, {15, 10, 4}, {15, 2, 2}};
    for (const Case& c : cases) {
        Fill(c.rows);
        list.m_nTopRow = 0;
        for (int i = 0; i < c.downs; ++i) list.ScrollDown();
        EXPECT_EQ(list.m_nTopRow, c.top) << c.rows << " rows";
    }
    Fill(15);
    list.m_nTopRow = 1;
    list.ScrollUp();
    list.ScrollUp();
    EXPECT_EQ(list.m_nTopRow, 0u);
}

TEST_F(ListBox, DrawsElevenRowsFromTheTopRowAndOnlyCellsWithAColumn) {
    Fill(15);
    list.m_Rows[5].cells.push_back("no column");
    list.m_ColumnWidths = {30, 40};
    list.m_nTopRow = 4;
    list.Draw(nullptr, 2, 3, true);
    ASSERT_EQ(host.plain.size(), 22u);
    EXPECT_EQ(host.plain[0].text, "4");
    EXPECT_FLOAT_EQ(host.plain[0].x, 100 + 8 + 2);
    EXPECT_FLOAT_EQ(host.plain[0].y, 50 + 12 + 3);
    EXPECT_EQ(host.plain[1].text, "x");
    EXPECT_FLOAT_EQ(host.plain[1].x, 110 + 30);
    EXPECT_EQ(host.plain[21].text, "x");
    EXPECT_FLOAT_EQ(host.plain[21].y, 65 + 10 * 20);
    EXPECT_EQ(host.plain[0].fontId, 1);
    EXPECT_EQ(host.plain[0].flags, 0u);

    // The owner shortens the table below the scroll position: rows past the end are skipped.
    Fill(6);
    host.plain.clear();
    list.Draw(nullptr, 0, 0, true);
    EXPECT_EQ(host.plain.size(), 4u);
}

TEST_F(ListBox, HoverAndSelectionColoursUseTableIndices) {
    Fill(15);
    list.m_ColumnWidths = {30};
    list.m_nTopRow = 2;
    list.m_nSelectedRow = 3;
    list.OnMouseEnter();
    // Screen row 2 spans y 102..122 (top 50 + margin 12 + 2 rows of 20): it is table row 4.
    EXPECT_TRUE(list.OnMouseMove(200, 110, 0));
    list.Draw(nullptr, 0, 0, true);
    EXPECT_EQ(host.plain[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(host.plain[1].colour, 0xFFFFFF00u) << "selected row 3";
    EXPECT_EQ(host.plain[2].colour, 0xFF00FFFFu) << "hovered row 4";
    EXPECT_EQ(list.m_nHoverRow, 4);
    EXPECT_TRUE(list.OnLButtonUp(200, 110, 0));
    EXPECT_EQ(list.m_nSelectedRow, 4);

    // On a row's top edge the mouse is over no row: the hover row keeps its value.
    list.OnMouseMove(200, 142, 0);
    host.plain.clear();
    list.Draw(nullptr, 0, 0, true);
    EXPECT_EQ(list.m_nHoverRow, 4);
    EXPECT_EQ(host.plain[2].colour, 0xFFFFFF00u) << "selection wins over hover";
    EXPECT_EQ(host.plain[3].colour, 0xFFFFFFFFu);

    // A read-only table keeps its selection; a disabled one shows no colours.
    list.m_bSelectable = false;
    list.OnMouseMove(200, 130, 0);
    list.Draw(nullptr, 0, 0, true);
    list.OnLButtonUp(200, 130, 0);
    EXPECT_EQ(list.m_nHoverRow, 5);
    EXPECT_EQ(list.m_nSelectedRow, 4);
    list.SetEnabled(false);
    host.plain.clear();
    list.Draw(nullptr, 0, 0, true);
    for (const FakeHost::Text& t : host.plain) EXPECT_EQ(t.colour, 0xFFFFFFFFu);
}

}  // namespace

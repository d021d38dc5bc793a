// A spin selector: a frame with the selected item's text and two arrow buttons that step through
// text items carrying integer data. Disabled until it has items.
#pragma once

#include <string>
#include <vector>

#include "Lum/lucontainer.h"

class LUButton;

class LUCombo : public LUContainer {
public:
    enum { ID_PREVIOUS = 17, ID_NEXT = 18 };
    // Pure red reaches at most 4 : 1 even on white, and the selector's bar is shared with the
    // button frames, whose dark green captions need it light: the red is darkened just enough.
    static constexpr D3DCOLOR kTextColour = 0xFFCB0000u;

    LUCombo(int32_t id, const RECT& rect, LUObject* parent);
    ~LUCombo() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    HRESULT Destroy() override;

    void AddItem(const std::string& text, int data);
    void Clear();
    int GetSel() const;
    int SetSel(int n);
    // -1 for an index outside the items, so a caller holding GetSel() of an empty combo reads no
    // stray memory.
    int GetItemData(int n) const;
    int SelectByData(int value);
    std::string GetSelectedText() const;

    LUButton* GetPrevious() const { return m_pPrevious; }
    LUButton* GetNext() const { return m_pNext; }

private:
    LUButton* m_pPrevious = nullptr;
    LUButton* m_pNext = nullptr;
    int32_t m_nSelected = -1;
    std::vector<std::string> m_Items;
    std::vector<int32_t> m_Data;
};

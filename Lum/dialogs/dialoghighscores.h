// The table of the ten best players, rebuilt from the game's high scores on every visit: a header
// row and one row per named entry, in the table's order.
#pragma once

#include <string>
#include <vector>

#include "Lum/controls/lulistbox.h"
#include "Lum/dialogs/dialogpaper.h"

class HighScoreTable;

class LUDialogHighScores : public LUDialogPaper {
public:
    enum { ID_BACK = 0 };

    LUDialogHighScores(int32_t id, const std::string& name, const RECT& rect, LUObject* parent);
    ~LUDialogHighScores() override;

    void Draw(IDirect3DDevice3* device, int dx, int dy, bool active) override;
    bool OnCommand(const LUMessage* message) override;
    HRESULT Create(IDirect3DDevice3* device) override;
    void OnActivate() override;

    // "Name:", "Score", "Wins", then name, score and wins of every entry with a name.
    static std::vector<LUListBoxRow> Rows(const HighScoreTable& table);

    LUListBox* GetList() const { return m_pList; }

private:
    LUListBox* m_pList = nullptr;
};

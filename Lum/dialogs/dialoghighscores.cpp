/*
 * Keeps one list box that is filled anew on each activation and answers a click on Back by asking
 * for the main menu. Create has to run before OnActivate, which writes through m_pList without a
 * check. Rows is static and depends on the table alone, so it needs neither a dialog nor a game
 * object.
 */
#include "Lum/dialogs/dialoghighscores.h"

#include "Lum/controls/lubutton.h"
#include "Lum/controls/lustaticwithfixedborders.h"
#include "game/CBrinewar.h"
#include "game/HighScoreTable.h"

LUDialogHighScores::LUDialogHighScores(int32_t id, const std::string& name, const RECT& rect, LUObject* parent)
    : LUDialogPaper(id, name, rect, parent, DLG_HIGHSCORES, SLIDE_BOTTOM) {}

LUDialogHighScores::~LUDialogHighScores() = default;

HRESULT LUDialogHighScores::Create(IDirect3DDevice3* device) {
    SetPaperShape();
    m_pList = new LUListBox(-1, "menu\\bg.dds", DesignRect(45, 80, 420, 430), this);
    m_pList->m_bSelectable = false;
    AddChild(m_pList);
    AddChild(new LUStaticWithFixedBorders(-1, "menu\\Combo_box.dds", PermilleRect(150, 579, 300, 624), this));
    AddChild(new LUButton(ID_BACK, "", "Back", 1, PermilleRect(195, 575, 260, 616), this, "Button1"));
    return CreateTraced(device, "dialogs\\dialogHighScores", 85);
}

void LUDialogHighScores::Draw(IDirect3DDevice3* device, int dx, int dy, bool active) {
    LUContainer::Draw(device, dx, dy, active);
    DrawTitle(device, "High Scores");
}

bool LUDialogHighScores::OnCommand(const LUMessage* message) {
    if (message->senderId == ID_BACK && message->event == LUEVT_CLICK) ShowDialog(DLG_MAINMENU);
    return true;
}

std::vector<LUListBoxRow> LUDialogHighScores::Rows(const HighScoreTable& table) {
    std::vector<LUListBoxRow> rows;
    rows.push_back({0, {"Name:", "Score", "Wins"}});
    for (int i = 0; i < HighScoreTable::kEntries; ++i) {
        const char* name = table.GetName(i);
        // Unnamed entries are skipped without leaving a gap: with names only in entries 0 and 2
        // the result has three rows, the header included, so a row number is not an entry number.
        if (!name || name[0] == '\0') continue;
        rows.push_back({0, {name, std::to_string(table.GetScore(i)), std::to_string(table.GetWins(i))}});
    }
    return rows;
}

void LUDialogHighScores::OnActivate() {
    LUDialogPaper::OnActivate();
    m_pList->m_ColumnWidths = {int32_t(DesignX(180)), int32_t(DesignX(110)), int32_t(DesignX(30))};
    // With no game object a default table still goes through Rows, so the header row appears
    // either way.
    if (const CBrinewar* game = CBrinewar::GetInstance()) m_pList->m_Rows = Rows(game->m_HighScores);
    else m_pList->m_Rows = Rows(HighScoreTable());
}

// The information screens: the high-score rows built from the table, the rules' two pages with
// their buttons, and the pictures placed over the frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../game_data/TempFolder.h"
#include "../gui/GuiFrame.h"
#include "Lum/dialogs/dialogabout.h"
#include "Lum/dialogs/dialoghighscores.h"
#include "Lum/dialogs/dialogrules.h"
#include "Lum/lumshapesimple.h"
#include "game/HighScoreTable.h"

namespace {

using Cells = std::vector<std::string>;

// Keeps only the cell texts, so that expected rows can be written as plain string lists and
// compared with ==.
std::vector<Cells> CellsOf(const std::vector<LUListBoxRow>& rows) {
    std::vector<Cells> cells;
    for (const LUListBoxRow& row : rows) cells.push_back(row.cells);
    return cells;
}

// A table read from a file whose entries are given in order; an empty name leaves an entry empty.
struct Entry {
    const char* name;
    uint32_t score, wins;
};

// Goes through a real file: the entries become an array of records, written in one piece, loaded
// by the table and turned into list rows. At most kEntries entries may be passed, since the array
// holds no more.
std::vector<Cells> RowsOf(const std::vector<Entry>& entries) {
    TempFolder folder(std::string("scores_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Zeroed, so entries that are not given have an empty name and no score.
    HighScoreEntry records[HighScoreTable::kEntries] = {};
    for (size_t i = 0; i < entries.size(); ++i) {
        // One byte less than the field is copied, so the last one stays zero and a longer name is
        // cut but still terminated.
        std::strncpy(records[i].name, entries[i].name, sizeof records[i].name - 1);
        records[i].score = entries[i].score;
        records[i].wins = entries[i].wins;
    }
    TempFolder::Write(folder.File("scores.hi"), records, sizeof records);
    HighScoreTable table(folder.File("scores.hi"));
    table.Load();
    return CellsOf(LUDialogHighScores::Rows(table));
}

const Cells kHeader = {"Name:", "Score", "Wins"};

// An empty name skips its own row and does not end the list: Cleo, after the gap, still appears.
// 4294967295 is the largest uint32_t and would come out as -1 if it were formatted as signed.
TEST(HighScoreRows, AHeaderThenEveryNamedEntryInTheTablesOrder) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<Cells> rows;
    } cases[] = {
        {"empty table", {}, {kHeader}},
        {"an empty entry in the middle",
         {{"Anna", 2200, 2}, {"Bert", 900, 1}, {"", 0, 0}, {"Cleo", 100, 1}},
         {kHeader, {"Anna", "2200", "2"}, {"Bert", "900", "1"}, {"Cleo", "100", "1"}}},
        {"plain decimals without separators",
         {{"Dora", 1234567, 1000}, {"Emil", 4294967295u, 0}},
         {kHeader, {"Dora", "1234567", "1000"}, {"Emil", "4294967295", "0"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(RowsOf(c.entries), c.rows) << c.name;

    std::vector<Entry> full;
    // Scores fall from 1000 by one per entry, so the table is already in descending order. Eleven
    // rows are the header and ten entries.
    for (int i = 0; i < HighScoreTable::kEntries; ++i) full.push_back({"P", uint32_t(1000 - i), 1});
    EXPECT_EQ(RowsOf(full).size(), 11u) << "a full table fills the eleven rows the list shows";
}

class Information : public GuiFrame {
protected:
    // Dialogs made through Make belong to the fixture, so a test must not delete them itself.
    void TearDown() override {
        for (LUContainer* d : dialogs) {
            d->Destroy();
            delete d;
        }
    }
    template <typename T>
    T* Make(T* dialog) {
        // Kept before Create runs, so a dialog whose creation fails is still released in TearDown.
        // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
        dialogs.push_back(dialog);
        EXPECT_EQ(dialog->Create(display->Device()), S_OK);
        return dialog;
    }
    static std::vector<int> Ids(const LUContainer* dialog) {
        std::vector<int> ids;
        for (const LUObject* child : dialog->GetChildren()) ids.push_back(child->GetId());
        return ids;
    }
    std::vector<LUContainer*> dialogs;
};

// The rectangle is the design one times 0.78125 (800 / 1024 and 600 / 768) with the fraction cut:
// 329 gives 257.03, so 257, and 792 gives 618.75, so 618.
TEST_F(Information, TheHighScoreListSelectsNoRowAndTakesItsColumnsOnEveryVisit) {
    // Design 329, 235, 792, 740 on 800 x 600.
    auto* scores = Make(new LUDialogHighScores(-1, "menu\\bg.dds", RECT{257, 183, 618, 578}, nullptr));
    EXPECT_EQ(scores->m_nDialogId, DLG_HIGHSCORES);
    EXPECT_EQ(scores->GetSlideDirection(), LUContainer::SLIDE_BOTTOM);
    EXPECT_EQ(Ids(scores), (std::vector<int>{-1, -1, 0}));
    LUListBox* list = scores->GetList();
    EXPECT_FALSE(list->m_bSelectable);
    // A row that must be gone after OnActivate, to show that the rows are replaced and not added
    // to.
    list->m_Rows = {{0, {"stale"}}};
    scores->OnActivate();
    EXPECT_EQ(list->m_ColumnWidths, (std::vector<int32_t>{140, 85, 23}));
    EXPECT_EQ(CellsOf(list->m_Rows), (std::vector<Cells>{kHeader})) << "rows rebuilt, here without a game";
    EXPECT_EQ(scores->GetShown(), 1);
}

TEST_F(Information, EachRulesPageHasItsOwnIdButtonAndPicture) {
    // The pages differ in one button, 18 or 17, and in the picture's lower edge, 516 or 500. The
    // ids are compared in child order, so a reordering fails too.
    struct Case {
        int page, dialogId;
        std::vector<int> ids;
        LONG pictureBottom;
    } cases[] = {
        {0, DLG_RULES1, {-1, 0, -1, 18}, 578 - 62},
        {1, DLG_RULES2, {-1, 0, -1, 17}, 578 - 78},
    };
    for (const Case& c : cases) {
        // Design 20, 20, 1004, 740 on 800 x 600: 15, 15, 784, 578.
        auto* rules = Make(new LUDialogRules(-1, "menu\\bg.dds", RECT{15, 15, 784, 578}, nullptr, c.page));
        EXPECT_EQ(rules->m_nDialogId, c.dialogId);
        EXPECT_EQ(rules->GetSlideDirection(), LUContainer::SLIDE_LEFT);
        EXPECT_EQ(Ids(rules), c.ids);
        ASSERT_NE(rules->GetPicture(), nullptr);
        const RECT r = rules->GetPicture()->GetRect();
        EXPECT_EQ(r.left, 15);
        EXPECT_EQ(r.top, 15 + 62);
        EXPECT_EQ(r.right, 784);
        EXPECT_EQ(r.bottom, c.pictureBottom);
    }
}

// The picture is inset 23 pixels at both sides and 62 at the top, but ends at 687, past the 600
// lines of the screen.
TEST_F(Information, TheAboutPictureReachesBelowTheFrame) {
    // Design 132, 135, 892, 740 on 800 x 600: 103, 105, 696, 578.
    auto* about = Make(new LUDialogAbout(-1, "menu\\bg.dds", RECT{103, 105, 696, 578}, nullptr));
    EXPECT_EQ(about->m_nDialogId, DLG_ABOUT);
    EXPECT_EQ(about->GetSlideDirection(), LUContainer::SLIDE_LEFT);
    EXPECT_EQ(Ids(about), (std::vector<int>{-1, 0}));
    const RECT r = about->GetPicture()->GetRect();
    EXPECT_EQ(r.left, 103 + 23);
    EXPECT_EQ(r.top, 105 + 62);
    EXPECT_EQ(r.right, 696 - 23);
    EXPECT_EQ(r.bottom, 578 + 109);
}

}  // namespace

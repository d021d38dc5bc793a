// The pointer over the 3D field, as a player uses it: the system's pointer placed over a cell of
// the enemy's field, then the window's mouse messages. A left click there fires at that cell; a
// move there highlights it, in the field and on the panel's map.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Lum/dialogs/dialoggameui.h"
#include "Lum/dialogs/dialogmap.h"
#include "game/Battle.h"
#include "game/BattleField.h"

namespace {

// A default one means nothing was found, and the tests detect that by the negative screen.x. The
// sky differs: it has a real screen point but keeps x and y at -1.
struct CellPoint {
    POINT screen{-1, -1};
    int x = -1, y = -1;  // the cell of the enemy's field, -1 for none
};

// Folds a miss into a column of -1, so callers can test or compare the result in one expression.
// The row comes back through cy and counts only when the column is not negative.
int PickedX(GameHarness& g, LONG sx, LONG sy, int* cy)
{
    int cx = -1;
    if (!Battle::opponentField->PickCell(static_cast<float>(sx), static_cast<float>(sy), *g.GetCamera(), &cx, cy))
        return -1;
    return cx;
}

// A screen point well inside an untouched cell of the enemy's field (four pixels around it pick
// the same cell), above the panel.
CellPoint FindEnemyCell(GameHarness& g)
{
    // The panel's top is given in the 768-row design layout and scaled to the real height: with
    // 600 rows, 630 becomes 492.
    const LONG panelTop = g.DesignY(630);
    // The margin of 8 pixels on each side keeps the probes below, which reach 4 pixels out, on the
    // screen and above the panel.
    for (LONG sy = 8; sy < panelTop - 8; sy += 4)
        for (LONG sx = 8; sx < static_cast<LONG>(g.m_nWidth) - 8; sx += 4) {
            int cy = -1;
            const int cx = PickedX(g, sx, sy, &cy);
            // An already touched cell would be useless as a target, because the click test
            // recognises a shot by the cell leaving Untouched.
            if (cx < 0 || Battle::opponentField->Cell(cx, cy).state != Untouched)
                continue;
            bool inside = true;
            for (const POINT d : {POINT{-4, 0}, POINT{4, 0}, POINT{0, -4}, POINT{0, 4}}) {
                int ny = -1;
                inside = inside && PickedX(g, sx + d.x, sy + d.y, &ny) == cx && ny == cy;
            }
            if (inside)
                return {{sx, sy}, cx, cy};
        }
    return {};
}

// The sky straight above the middle of the fields: no cell of either field lies under it.
CellPoint Sky(GameHarness& g)
{
    CellPoint sky;
    sky.screen = {static_cast<LONG>(g.m_nWidth / 2), 8};
    int cy = -1;
    EXPECT_LT(PickedX(g, sky.screen.x, sky.screen.y, &cy), 0);
    return sky;
}

// Moves the system pointer at once and also queues the mouse move, so both the pointer's position
// and the window's messages agree on the place.
void PointAt(GameHarness& g, POINT p)
{
    SetCursorPos(p.x, p.y);
    g.MoveTo(p.x, p.y);
}

struct Case {
    const char* name;
    bool onEnemyCell;  // else the sky
};

const std::vector<Case> kCases = {{"an enemy cell", true}, {"the sky", false}};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as Case.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Test names may hold only letters, digits and underscores, so the readable Case::name with its
// spaces cannot be used here.
std::string Name(const testing::TestParamInfo<Case>& info) { return info.param.onEnemyCell ? "EnemyCell" : "Sky"; }

class GameField : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(GameField, ALeftClickFiresAtTheCellUnderThePointer)
{
    const Case c = GetParam();
    GameHarness game;
    CellPoint target;
    size_t mark = 0;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_ENGLAND, NATION_FRANCE),
        GameHarness::After("the battle settled", 10,
            [&](GameHarness& g) {
                // A failed ASSERT leaves only this lambda, not the test: the step still counts as
                // done and the script goes on with target at its default.
                ASSERT_EQ(Battle::turnState, Battle::PlayerToShoot);
                target = c.onEnemyCell ? FindEnemyCell(g) : Sky(g);
                ASSERT_GE(target.screen.x, 0) << "an enemy cell on screen";
                // Marked before the click is posted, so the sounds of the battle's start are left
                // out of the later search.
                mark = g.Mark();
                PointAt(g, target.screen);
                g.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(target.screen.x, target.screen.y));
                g.Post(WM_LBUTTONUP, 0, MAKELPARAM(target.screen.x, target.screen.y));
            }),
    };
    // Only a shot has a landing to wait for. The sky case goes straight on to the check that
    // nothing happened.
    if (c.onEnemyCell)
        steps.push_back({"the ball lands on that cell",
            [&](GameHarness&) {
                // A negative x ends the wait at once when no cell was found, and keeps Cell from
                // being asked for column -1.
                return target.x < 0 || Battle::opponentField->Cell(target.x, target.y).state != Untouched;
            },
            3000});
    steps.push_back(GameHarness::After("the click taken", 3, [&](GameHarness& g) {
        const std::vector<std::string> sounds = g.EventsSince(mark);
        const bool fired = std::find(sounds.begin(), sounds.end(), "cue PlayerShoot") != sounds.end();
        EXPECT_EQ(fired, c.onEnemyCell);
        int touched = 0;
        // Counting over the whole field, not just the target, also catches a shot that went to a
        // neighbouring cell or a second one.
        for (const BattleCell& cell : Battle::opponentField->cells)
            touched += cell.state != Untouched;
        EXPECT_EQ(touched, c.onEnemyCell ? 1 : 0) << "one shot, at the cell clicked";
    }));
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

TEST_P(GameField, ThePointerHighlightsTheCellUnderIt)
{
    const Case c = GetParam();
    GameHarness game;
    CellPoint target;
    std::vector<GameHarness::Step> steps = {
        GameHarness::StartBattle(NATION_SPAIN, NATION_PORTUGAL),
        GameHarness::After("the battle settled", 10,
            [&](GameHarness& g) {
                target = c.onEnemyCell ? FindEnemyCell(g) : Sky(g);
                ASSERT_GE(target.screen.x, 0) << "an enemy cell on screen";
                PointAt(g, target.screen);
            }),
        GameHarness::After("moved", 2, [](GameHarness& g) { g.recordDevice = true; }),
        {"a frame recorded", [&](GameHarness& g) {
             g.recordDevice = false;
             // For the sky the target is (-1, -1), so the same comparisons demand that no cell is
             // hovered or aimed at.
             EXPECT_EQ(Battle::hoverCell[0], target.x);
             EXPECT_EQ(Battle::hoverCell[1], target.y);
             EXPECT_EQ(g_pGameUI->GetMap()->GetAimedX(), target.x) << "aimed on the panel's map too";
             EXPECT_EQ(g_pGameUI->GetMap()->GetAimedY(), target.y);
             int highlights = 0;
             for (const std::string& call : g.deviceCalls)
                 highlights += call.rfind("draw field-select ", 0) == 0;
             EXPECT_EQ(highlights, c.onEnemyCell ? 1 : 0) << "the field's highlight quad";
             return true;
         }},
    };
    ASSERT_EQ(game.Play(steps), 0);
    EXPECT_EQ(game.FailedStep(), "");
}

INSTANTIATE_TEST_SUITE_P(Pointer, GameField, testing::ValuesIn(kCases), Name);

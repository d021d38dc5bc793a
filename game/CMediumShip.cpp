#include "game/CMediumShip.h"

CMediumShip::CMediumShip(RenderContext* context, BattleField* field, const std::string& nationTexture)
    : CShip(context, field, "mediumship\\mediumship.x", nationTexture, "mediumshipbroken") {
    Build(3, CVector3(0, -1.0f, 0), CVector3(0, 0.5f, 0), CVector3(0, -1.0f, 0));
    static const MastDesc masts[] = {{"mediumship\\mast01.x", 4.84f, 2.07f, "mediumship\\mast01b.x"},
                                     {"mediumship\\mast02.x", 3.425f, 2.65f, "mediumship\\mast02b.x"},
                                     {"mediumship\\mast03.x", -0.5f, 1.84f, "mediumship\\mast03b.x"},
                                     {"mediumship\\mast04.x", -3.64f, 2.95f, "mediumship\\mast04b.x"}};
    static const FlagDesc flags[] = {{1, "mediumship\\flag1_", 2.343f, 8.898f, -0.022f},
                                     {2, "mediumship\\flag2_", -1.216f, 10.337f, -0.025f},
                                     {3, "mediumship\\flag3_", -4.136f, 7.623f, -0.022f}};
    Rig(context, masts, 4, flags, 3);
}

bool CMediumShip::OnHit(BattleEffects* fx, int x, int y) {
    if (!CShip::OnHit(fx, x, y)) return false;
    // With orientation 0 or 3 the cells run along the model's +x axis, with 1 or 2 against it.
    const bool alongModelX = orientation == 0 || orientation == 3;
    int part = FindCell(x, y);
    if (!alongModelX) part = 2 - part;
    // Counted from the model's -x end: cell 0 carries mast 3, cell 1 mast 2, cell 2 masts 0 and 1.
    if (part == 0)
        BreakMasts({3}, false);
    else if (part == 1)
        BreakMasts({2}, false);
    else
        BreakMasts({0, 1}, false);
    return true;
}

/*
 * Equips the shared ship base with two cells, four masts and six flags, and decides from the hit
 * cell and the orientation which half of the rig an accepted hit brings down.
 */
#include "game/CSmallShip.h"

CSmallShip::CSmallShip(RenderContext* context, BattleField* field, const std::string& nationTexture)
    : CShip(context, field, "smallship\\smallship.x", nationTexture, "smallshipbroken") {
    Build(2, CVector3(0, -0.75f, 0), CVector3(0, 0.5f, 0), CVector3(0, -1.0f, 0));
    static const MastDesc masts[] = {{"smallship\\mast01.x", 3.16f, 1.79f, "smallship\\mast01b.x"},
                                     {"smallship\\mast02.x", 2.61f, 1.77f, "smallship\\mast02b.x"},
                                     {"smallship\\mast03.x", -0.017f, 1.25f, "smallship\\mast03b.x"},
                                     {"smallship\\mast04.x", -2.27f, 2.26f, "smallship\\mast04b.x"}};
    // The leading number is an index into the mast table above, so reordering the masts means
    // renumbering here; mast 0 carries no flag.
    static const FlagDesc flags[] = {{1, "smallship\\flag1_", 3.23f, 5.31f, 0.0f},
                                     {1, "smallship\\flag2_", 3.29f, 5.76f, 0.0f},
                                     {2, "smallship\\flag3_", 0.083f, 7.575f, 0.002f},
                                     {2, "smallship\\flag4_", 0.068f, 8.097f, 0.016f},
                                     {3, "smallship\\flag5_", -2.565f, 5.697f, 0.004f},
                                     {3, "smallship\\flag6_", -3.779f, 6.718f, 0.42f}};
    Rig(context, masts, 4, flags, 6);
}

bool CSmallShip::OnHit(BattleEffects* fx, int x, int y) {
    if (!CShip::OnHit(fx, x, y)) return false;
    // With orientation 0 or 3 the cells run along the model's +x axis, with 1 or 2 against it.
    const bool alongModelX = orientation == 0 || orientation == 3;
    // With orientation 0, cell 0 lies at the low x end, so its hit breaks masts 2 and 3, whose x
    // is negative; with orientation 1 the same cell lies under masts 0 and 1.
    const bool first = FindCell(x, y) == 0;
    if (first == alongModelX)
        BreakMasts({2, 3}, false);
    else
        BreakMasts({0, 1}, false);
    return true;
}

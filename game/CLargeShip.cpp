#include "game/CLargeShip.h"

CLargeShip::CLargeShip(RenderContext* context, BattleField* field, const std::string& nationTexture)
    : CShip(context, field, "largeship\\largeship.x", nationTexture, "largeshipbroken") {
    Build(4, CVector3(0, -0.5f, 0), CVector3(0, 1.0f, 0), CVector3(0, -1.0f, 0));
    static const MastDesc masts[] = {{"largeship\\mast01.x", 3.72f, 1.4f, "largeship\\mast01b.x"},
                                     {"largeship\\mast02.x", 0.2f, 1.5f, "largeship\\mast02b.x"}};
    static const FlagDesc flags[] = {{0, "largeship\\flag1_", 3.726f, 8.133f, 0.02f},
                                     {1, "largeship\\flag2_", -0.09f, 9.328f, 0.004f}};
    Rig(context, masts, 2, flags, 2);
}

bool CLargeShip::OnHit(BattleEffects* fx, int x, int y) {
    if (!CShip::OnHit(fx, x, y)) return false;
    // A mast stands over a pair of cells and falls once both of them are hit.
    const int firstOfPair = FindCell(x, y) < 2 ? 0 : 2;
    if (!cells[firstOfPair].hit || !cells[firstOfPair + 1].hit) return true;
    // With orientation 0 or 3 the cells run along the model's +x axis, with 1 or 2 against it.
    const bool alongModelX = orientation == 0 || orientation == 3;
    const bool firstCells = firstOfPair == 0;
    BreakMasts({firstCells == alongModelX ? 1 : 0}, false);
    return true;
}

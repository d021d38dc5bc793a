/*
 * Sets up a ship with one cell, one mast and one flag, and answers an accepted hit by breaking
 * that mast.
 */
#include "game/CTinyShip.h"

CTinyShip::CTinyShip(RenderContext* context, BattleField* field, const std::string& nationTexture)
    : CShip(context, field, "tinyship\\tinyship.x", nationTexture, "tinyshipbroken") {
    Build(1, CVector3(0, -0.2f, 0), CVector3(0, 0, 0), CVector3(0, -0.2f, 0));
    static const MastDesc masts[] = {{"tinyship\\mast.x", -0.42f, 0.315f, "tinyship\\mastb.x"}};
    static const FlagDesc flags[] = {{0, "tinyship\\flag_", -0.04f, 2.25f, 0.009f}};
    Rig(context, masts, 1, flags, 1);
}

bool CTinyShip::OnHit(BattleEffects* fx, int x, int y) {
    // The base goes first, so a hit it refuses raises no smoke and leaves the mast alone.
    if (!CShip::OnHit(fx, x, y)) return false;
    // The yacht's smoke rises before its mast breaks.
    BreakMasts({0}, true);
    return true;
}

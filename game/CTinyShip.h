// The yacht: one cell, one mast with its flag.
#pragma once

#include "game/CShip.h"

class CTinyShip : public CShip {
public:
    CTinyShip(RenderContext* context, BattleField* field, const std::string& nationTexture);

    bool OnHit(BattleEffects* effects, int x, int y) override;
};

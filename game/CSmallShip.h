// The carrack: two cells, four masts; a hit brings down the two masts over the hit cell.
#pragma once

#include "game/CShip.h"

class CSmallShip : public CShip {
public:
    CSmallShip(RenderContext* context, BattleField* field, const std::string& nationTexture);

    bool OnHit(BattleEffects* effects, int x, int y) override;
};

// The galleon: three cells, four masts; a hit brings down the masts over the hit cell.
#pragma once

#include "game/CShip.h"

class CMediumShip : public CShip {
public:
    CMediumShip(RenderContext* context, BattleField* field, const std::string& nationTexture);

    bool OnHit(BattleEffects* effects, int x, int y) override;
};

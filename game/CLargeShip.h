// The galley: four cells, two masts; a mast falls once both cells of its half are hit.
#pragma once

#include "game/CShip.h"

class CLargeShip : public CShip {
public:
    CLargeShip(RenderContext* context, BattleField* field, const std::string& nationTexture);

    bool OnHit(BattleEffects* effects, int x, int y) override;
};

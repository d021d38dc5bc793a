// The pictures of every ship of both fleets, one row per class, the player's from the left edge and
// the enemy's from the right; sunk ships are not drawn. Shown and hidden by the panel's fleet button.
#pragma once

#include <vector>

#include "platform/d3d.h"

class LUShipIcon;

class LUFleetPanel {
public:
    enum { SIDE_OWN = 0, SIDE_ENEMY = 1, SIDES = 2, CLASSES = 4 };

    LUFleetPanel() = default;
    ~LUFleetPanel();
    LUFleetPanel(const LUFleetPanel&) = delete;
    LUFleetPanel& operator=(const LUFleetPanel&) = delete;

    // Makes and creates every icon of both sides.
    void Build(IDirect3DDevice3* device);
    // Ships afloat by length - 1: the first n icons of each list live, the rest are sunk.
    void SetFleetCounts(const int own[CLASSES], const int enemy[CLASSES]);
    void Draw(IDirect3DDevice3* device);
    // Releases and deletes every icon.
    void Clear();

    void ToggleVisible() { m_bVisible = !m_bVisible; }
    bool IsVisible() const { return m_bVisible; }
    const std::vector<LUShipIcon*>& Icons(int side, int shipClass) const { return m_Icons[side][shipClass]; }

    // Where the n-th icon of a side and class is drawn, in design pixels.
    static int DesignX(int side, int shipClass, int n);
    static int DesignY(int shipClass);

private:
    std::vector<LUShipIcon*> m_Icons[SIDES][CLASSES];
    bool m_bVisible = false;
};

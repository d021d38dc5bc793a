/*
 * Owns the ship icons of both fleets and lays them out in rows by class. Build makes the icons
 * from kRows, SetFleetCounts marks them alive or sunk, and Draw works out each position afresh.
 * Counts reach only icons that already exist, so Build has to come first.
 */
#include "Lum/controls/lufleetpanel.h"

#include "Lum/controls/lushipicon.h"
#include "Lum/lupoint.h"
#include "Lum/lusystem.h"

namespace {
// One class: icons per side, the icon's square size, its picture, the row's top and the distance
// between icons. Each step is the size plus 5, which leaves a small gap.
struct ClassRow {
    int icons;
    int size;
    const char* picture;
    int y;
    int step;
};

// By length - 1: yacht, carrack, galleon, galley; design pixels.
const ClassRow kRows[LUFleetPanel::CLASSES] = {
    {4, 60, "menu\\1_Yahta.dds", 538, 65},
    {3, 65, "menu\\1_Carrack.dds", 458, 70},
    {2, 70, "menu\\1_Galleon.dds", 378, 75},
    {1, 75, "menu\\1_Galley70x75.dds", 298, 80},
};

// Indexed by side, so the order must match SIDE_OWN and SIDE_ENEMY.
const char* const kFrames[LUFleetPanel::SIDES] = {"menu\\under_ship_bg_blue.dds", "menu\\under_ship_bg_red.dds"};

constexpr int kDesignWidth = 1024;
constexpr int kOwnLeft = 5;

RECT IconRect(int size) {
    LUSystem* system = LUSystem::GetInstance();
    return system ? system->RectFromDesign(0, 0, size, size) : RECT{0, 0, size, size};
}
}  // namespace

LUFleetPanel::~LUFleetPanel() {
    Clear();
}

void LUFleetPanel::Build(IDirect3DDevice3* device) {
    // Lets Build run again without leaking the earlier icons.
    Clear();
    for (int shipClass = CLASSES - 1; shipClass >= 0; --shipClass) {
        const ClassRow& row = kRows[shipClass];
        for (int side = 0; side < SIDES; ++side) {
            for (int n = 0; n < row.icons; ++n) {
                auto* icon = new LUShipIcon(kFrames[side], row.picture, IconRect(row.size));
                icon->Create(device);
                m_Icons[side][shipClass].push_back(icon);
            }
        }
    }
}

void LUFleetPanel::SetFleetCounts(const int own[CLASSES], const int enemy[CLASSES]) {
    const int* counts[SIDES] = {own, enemy};
    for (int side = 0; side < SIDES; ++side)
        for (int shipClass = 0; shipClass < CLASSES; ++shipClass) {
            // With a count of 2 in the yacht row, icons 0 and 1 are alive and 2 and 3 are sunk.
            const std::vector<LUShipIcon*>& icons = m_Icons[side][shipClass];
            for (size_t n = 0; n < icons.size(); ++n) icons[n]->SetAlive(int(n) < counts[side][shipClass]);
        }
}

int LUFleetPanel::DesignX(int side, int shipClass, int n) {
    const int step = kRows[shipClass].step;
    // Both rows grow inward from their edge: yacht 1 is at 5 + 65 = 70 for the player and at 1024
    // - 130 = 894 for the enemy.
    return side == SIDE_OWN ? kOwnLeft + n * step : kDesignWidth - (n + 1) * step;
}

int LUFleetPanel::DesignY(int shipClass) {
    return kRows[shipClass].y;
}

void LUFleetPanel::Draw(IDirect3DDevice3* device) {
    if (!m_bVisible) return;
    for (int shipClass = 0; shipClass < CLASSES; ++shipClass)
        for (int side = 0; side < SIDES; ++side) {
            const std::vector<LUShipIcon*>& icons = m_Icons[side][shipClass];
            for (size_t n = 0; n < icons.size(); ++n) {
                // The icon rectangles are all made at the origin, so the draw offset alone places
                // them.
                const LUPoint at = LUPoint::FromDesign(DesignX(side, shipClass, int(n)), DesignY(shipClass));
                icons[n]->Draw(device, at.x, at.y, false);
            }
        }
}

void LUFleetPanel::Clear() {
    for (auto& side : m_Icons)
        for (auto& icons : side) {
            for (LUShipIcon* icon : icons) {
                icon->Destroy();
                delete icon;
            }
            // Drops the deleted pointers, so a later Clear, such as the destructor's, finds
            // nothing to delete twice.
            icons.clear();
        }
}

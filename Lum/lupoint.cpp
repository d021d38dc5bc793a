/*
 * Turns a design layout position into whole screen pixels by truncation, or (0, 0) without a GUI
 * system.
 */
#include "Lum/lupoint.h"

#include "Lum/lusystem.h"

LUPoint LUPoint::FromDesign(int x, int y) {
    LUPoint point;
    if (const LUSystem* system = LUSystem::GetInstance()) {
        point.x = int(system->ScaleX(x));
        point.y = int(system->ScaleY(y));
    }
    return point;
}

/*
 * Keeps two joined curve segments, so that both the position and the point just ahead can be read
 * across a join. Init must run before Advance or Heading; Advance moves t along the current
 * segment and, past its end, NextSegment promotes the next one and picks a new target beyond it.
 */
#include "game/GullPath.h"

#include "framework/CVector3.h"
#include "game/Gull.h"
#include "game/SceneTexture.h"

void GullPath::RandomStart(D3DVECTOR* start, D3DVECTOR* heading) {
    const float z = RandomUnit() * 60.0f;
    const float y = (RandomUnit() + 1.0f) * 5.0f + 20.0f;
    const float x = RandomUnit() * 60.0f;
    *start = D3DVECTOR{x, y, z};
    const float dz = RandomUnit() * 100.0f;
    const float dy = RandomUnit() * 10.0f;
    const float dx = RandomUnit() * 100.0f;
    const CVector3 d(dx, dy, dz);
    *heading = d * (100.0f / d.Length());
}

void GullPath::Init() {
    D3DVECTOR start, heading, target1, heading1, target2, heading2;
    RandomStart(&start, &heading);
    Gull::PickTarget(start, heading, &target1, &heading1);
    Gull::PickTarget(target1, heading1, &target2, &heading2);
    // heading1 ends this segment and, negated, begins the next, which makes the join smooth.
    current = GullPathSegment{start, target1, CVector3(heading) * -1.0f, heading1};
    next = GullPathSegment{target1, target2, CVector3(heading1) * -1.0f, heading2};
    t = 0.0f;
}

D3DVECTOR GullPath::Advance(float dt) {
    t += 0.25f * dt;
    while (t > 1.0f) {
        NextSegment();
        // The excess carries over: 1.1 becomes 0.1 on the new segment.
        t -= 1.0f;
    }
    return current.Point(t);
}

void GullPath::NextSegment() {
    const D3DVECTOR from = next.B, heading = next.D;
    current = next;
    D3DVECTOR target, newHeading;
    Gull::PickTarget(from, heading, &target, &newHeading);
    next = GullPathSegment{from, target, CVector3(heading) * -1.0f, newHeading};
}

D3DVECTOR GullPath::Heading() const {
    const float ahead = t + 0.05f;
    // At t = 0.98 the point ahead is 0.03 into the next segment.
    const D3DVECTOR there = ahead > 1.0f ? next.Point(ahead - 1.0f) : current.Point(ahead);
    return CVector3(there) - CVector3(current.Point(t));
}

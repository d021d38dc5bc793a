// One 4-second stretch of a gull's flight: a Catmull-Rom curve from A to B that leaves A with the
// tangent -C / 2 and reaches B with the tangent D / 2, so that stretches built with C = -(heading
// at A) and D = (heading at B) join smoothly.
#pragma once

#include "platform/d3dtypes.h"

struct GullPathSegment {
    D3DVECTOR Point(float t) const;

    D3DVECTOR A, B, C, D;
};

/*
 * Fills the four strip vertices of a camera-facing quad. The two quad functions write separate
 * fields, so texture coordinates set once survive every later change of corners and colour.
 */
#include "game/ColouredVertex.h"

void SetQuadTexCoords(ColouredVertex quad[4]) {
    const float uv[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        quad[i].tu = uv[i][0];
        quad[i].tv = uv[i][1];
    }
}

void SetQuadCorners(ColouredVertex quad[4], const CVector3& centre, const CVector3& right, const CVector3& up,
                    DWORD colour) {
    const CVector3 corners[4] = {centre - right - up, centre + right - up, centre - right + up, centre + right + up};
    for (int i = 0; i < 4; ++i) {
        quad[i].x = corners[i].x;
        quad[i].y = corners[i].y;
        quad[i].z = corners[i].z;
        quad[i].diffuse = colour;
    }
}

// 127.9 gives 0x7FFFFFFF; 256 would be shifted out of the top byte and give opacity 0.
DWORD WhiteWithAlpha(float alpha) { return (DWORD(int(alpha)) << 24) | 0xFFFFFFu; }

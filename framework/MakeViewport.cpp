/*
 * Clip x and y run from -1 to 1, starting at the top left corner (-1, 1), and depth runs from 0 to
 * 1.
 */
#include "framework/MakeViewport.h"

#include <cstring>

D3DVIEWPORT2 MakeViewport(DWORD x, DWORD y, DWORD width, DWORD height)
{
    D3DVIEWPORT2 vp;
    std::memset(&vp, 0, sizeof vp);
    vp.dwSize = sizeof vp;
    vp.dwX = x;
    vp.dwY = y;
    vp.dwWidth = width;
    vp.dwHeight = height;
    vp.dvClipX = -1.0f;
    vp.dvClipY = 1.0f;
    vp.dvClipWidth = 2.0f;
    vp.dvClipHeight = 2.0f;
    vp.dvMinZ = 0.0f;
    vp.dvMaxZ = 1.0f;
    return vp;
}

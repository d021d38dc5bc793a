// A plain screen point; hit tests themselves take a Win32 POINT.
#pragma once

struct LUPoint {
    int x = 0;
    int y = 0;

    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }

    // A point of the 1024 x 768 design layout on the GUI system's screen.
    static LUPoint FromDesign(int x, int y);
};

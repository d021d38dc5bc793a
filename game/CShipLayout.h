// One ship of a fleet outside the battle: its cells as codes x + 10 * y, its length and, for the
// placement screen, its orientation and whether it lies validly on the field.
#pragma once

#include <vector>

class CShipLayout {
public:
    CShipLayout(int length, bool vertical);

    int GetLength() const;
    void AddCell(int code);

    std::vector<int> cells;
    int length;
    bool vertical;
    bool placed;
};

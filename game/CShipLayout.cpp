/*
 * Stores a ship's layout, whose cell list starts empty and grows in call order.
 */
#include "game/CShipLayout.h"

CShipLayout::CShipLayout(int nLength, bool bVertical) : length(nLength), vertical(bVertical), placed(false) {}

int CShipLayout::GetLength() const { return length; }

void CShipLayout::AddCell(int code) { cells.push_back(code); }

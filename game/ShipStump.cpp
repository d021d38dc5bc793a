#include "game/ShipStump.h"

ShipStump::ShipStump(const std::string& meshName) : mesh(meshName), shown(0) {}

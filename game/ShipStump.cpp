/*
 * Loads a stump's mesh and material when given a context, starts it hidden and releases the
 * material at the end.
 */
#include "game/ShipStump.h"

#include "game/SceneMaterial.h"

ShipStump::ShipStump(RenderContext* context, const std::string& meshName)
    : mesh(meshName), material(nullptr), shown(0) {
    if (!context) return;
    material = CreateSceneMaterial(context, 1.0f, 1.0f);
    model.Load(mesh.c_str());
}

ShipStump::~ShipStump() { ReleaseSceneMaterial(material); }

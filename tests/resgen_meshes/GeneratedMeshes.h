// The generator's mesh files, built in memory once for all tests.
#pragma once

#include <map>
#include <string>

#include "tools/resgen/MeshFiles.h"

namespace meshtest {

// File name -> text, as the generator writes them with the default seed.
inline const std::map<std::string, std::string>& GeneratedMeshes() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        auto add = [&out](const std::vector<resgen::MeshFile>& list) {
            for (const auto& f : list) out[f.name] = resgen::FormatXFile(f.frame, f.transform, f.mesh, f.material);
        };
        for (const auto& shipClass : resgen::ShipClassSpecs()) add(resgen::BuildShipMeshes(shipClass));
        add(resgen::BuildSceneryMeshes(1));
        add(resgen::BuildGullMeshes());
        return out;
    }();
    return files;
}

}  // namespace meshtest

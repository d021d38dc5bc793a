// The constraints the game's mesh files must meet, checked on the written files: every name
// present, each file well formed (counts, indices, faces, normals, texture coordinates), room for
// clipping at the sea plane, equal morph sets, and ship parts where the game's numbers put them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace resgen {

// Every mesh file the game loads, '/' separated.
std::vector<std::string> ExpectedMeshNames();

using ReadText = std::function<bool(const std::string& name, std::string& text)>;
using Report = std::function<void(const std::string& message)>;

// Reports each broken constraint; returns how many there were.
int CheckMeshFiles(const ReadText& read, const Report& fail);

}  // namespace resgen

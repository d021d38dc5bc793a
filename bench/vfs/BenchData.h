// The benchmark's members: about 50 MB of textures, meshes, sounds and small files, made from
// a fixed seed so every run measures the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeBenchMembers();

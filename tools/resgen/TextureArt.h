// The painters of the game's pictures, by group. Each paints the picture of one file of the
// texture table at the size the table gives; the texture module writes them out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tools/resgen/TextureImage.h"
#include "tools/resgen/TextureNoise.h"

namespace resgen {

// Ship class 0..3 (tinyship .. largeship); nation 0..5, or burnt for "<class>/broken.dds".
TextureImage PaintShipAtlas(int shipClass, int nation, bool burnt, int side, uint32_t seed);

// Scene pictures: smoke, sky, sea layers, land, castle, gull, glitter, fire, drop, field marks.
// False when the file is not one of them.
bool PaintScenePicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out);

// Menu and panel pictures: frames, bars, button strips, icons, flags, compass, map.
bool PaintGuiPicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out);

// Full-screen pictures (loading, menu background, end screens, final picture) and the pictures
// that carry text (about, rules).
bool PaintScreenPicture(const std::string& file, int width, int height, uint32_t seed, TextureImage& out);

// The seed of one picture: derived from its file name, so adding a picture leaves the others alone.
uint32_t PictureSeed(uint32_t seed, const std::string& file);

// Paints through a table of painters by file name into a picture of the given size; false when
// the file is not in the table.
using Painter = std::function<void(TextureImage&, const TextureNoise&)>;
bool PaintFromTable(const std::map<std::string, Painter>& painters, const std::string& file, int width,
                    int height, uint32_t seed, TextureImage& out);

}  // namespace resgen

// Picture files through DevIL: JPEG for the opaque pictures, PNG for the review sheet, and decoding
// back for the check step and the contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/resgen/TextureImage.h"

namespace resgen {

// Opaque JPEG (alpha dropped), quality 0..99. Empty on failure.
std::vector<uint8_t> EncodeJpeg(const TextureImage& image, int quality);
bool SavePng(const TextureImage& image, const std::string& path);
// Decodes any format DevIL knows (the type taken from the name's extension). False on failure.
bool DecodePicture(const std::vector<uint8_t>& file, const std::string& name, TextureImage& out);

}  // namespace resgen

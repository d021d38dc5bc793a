/*
 * Looks up a picture's painter by file name and runs it on a fresh image, with noise seeded from
 * that name.
 */
#include "tools/resgen/TextureArt.h"

namespace resgen {

uint32_t PictureSeed(uint32_t seed, const std::string& file) {
    uint32_t key = seed;
    // Unsigned characters give the same seed whether or not plain char is signed.
    for (unsigned char c : file) key = key * 131 + c;
    return key;
}

bool PaintFromTable(const std::map<std::string, Painter>& painters, const std::string& file, int width,
                    int height, uint32_t seed, TextureImage& out) {
    auto it = painters.find(file);
    if (it == painters.end()) return false;
    out = TextureImage(width, height);
    it->second(out, TextureNoise(PictureSeed(seed, file)));
    return true;
}

}  // namespace resgen

/*
 * Generates the named byte blocks that the archive benchmark packs, in kinds that compress
 * differently. One generator is passed by reference through every maker, and both sizes and
 * contents draw from it. A member's bytes therefore depend on all the draws before it, so changing
 * a count, a size or the order of the groups alters the members that follow.
 */
#include "BenchData.h"

#include <random>

namespace {

// Smooth colour ramps with a little noise, like a texture's pixels.
std::vector<uint8_t> Texture(std::mt19937& random, size_t size) {
    std::vector<uint8_t> data(size);
    const unsigned phase = random() % 256;
    for (size_t i = 0; i < size; ++i) {
        const unsigned noise = i % 8 == 0 ? random() % 6 : 0;
        // The ramp rises by one every 8 bytes and starts again after 2048: i = 16 gives 2. The
        // cast wraps the sum to a byte.
        data[i] = static_cast<uint8_t>(((i / 4) % 512) / 2 + phase + noise);
    }
    return data;
}

// Lines of numbers, like a text mesh.
std::vector<uint8_t> Mesh(std::mt19937& random, size_t size) {
    std::string text;
    while (text.size() < size) {
        text += std::to_string(random() % 2000 - 1000) + "." + std::to_string(random() % 1000) + ";";
        text += random() % 3 == 0 ? ",\n" : " ";
    }
    // The loop overshoots by part of an entry; the cut gives the exact size and may fall inside a
    // number.
    text.resize(size);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Already compressed data does not shrink.
std::vector<uint8_t> Sound(std::mt19937& random, size_t size) {
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    return data;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeBenchMembers() {
    std::mt19937 random(20261219);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
    for (int i = 0; i < 30; ++i)
        members.emplace_back("menu/tex" + std::to_string(i) + ".dds", Texture(random, 512 * 1024 + random() % (1024 * 1024)));
    for (int i = 0; i < 40; ++i)
        members.emplace_back("ships/mesh" + std::to_string(i) + ".x", Mesh(random, 100 * 1024 + random() % (200 * 1024)));
    for (int i = 0; i < 10; ++i)
        members.emplace_back("sounds/cue" + std::to_string(i) + ".ogg", Sound(random, 500 * 1024 + random() % (1024 * 1024)));
    for (int i = 0; i < 200; ++i)
        members.emplace_back("small/f" + std::to_string(i) + ".sz", Mesh(random, 2 * 1024 + random() % (16 * 1024)));
    return members;
}

// Replays every file of a corpus folder through the archive reader; a crash, a sanitizer report
// or an empty corpus fails the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ArchiveExercise.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    size_t opens = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        opens += ExerciseArchive(bytes.data(), bytes.size());
    }
    printf("replayed %zu archives, %zu opens\n", files.size(), opens);
    return files.empty() || opens == 0 ? 1 : 0;
}

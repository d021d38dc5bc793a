// Replays every file of the corpus folders (or the files named) through the reader; a crash, a failed check, a
// sanitizer report or a corpus that reads nothing fails the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Exercise.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder or file>...\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::is_regular_file(argv[i])) {
            files.push_back(argv[i]);
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ExerciseSetUp();
    size_t items = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t read = Exercise(bytes.data(), bytes.size());
        std::printf("%s: %zu\n", file.filename().c_str(), read);
        items += read;
    }
    std::printf("replayed %zu files, %zu items read\n", files.size(), items);
    return files.empty() || items == 0 ? 1 : 0;
}

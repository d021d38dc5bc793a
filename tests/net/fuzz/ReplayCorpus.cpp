// Replays every file of a corpus folder through one of the readers of peer bytes; a crash, a
// sanitizer report, an empty corpus or one that no reader accepts any of fails the run.
//   net_corpus_replay wire|packet|message <corpus folder>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "NetExercise.h"

int main(int argc, char** argv) {
    using Exercise = size_t (*)(const uint8_t*, size_t);
    const struct {
        const char* name;
        Exercise run;
    } readers[] = {{"wire", &ExerciseWire}, {"packet", &ExercisePacket}, {"message", &ExerciseMessage}};
    Exercise run = nullptr;
    for (const auto& r : readers)
        if (argc == 3 && std::strcmp(argv[1], r.name) == 0) run = r.run;
    if (!run) {
        fprintf(stderr, "usage: %s wire|packet|message <corpus folder>\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    size_t accepted = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        accepted += run(bytes.data(), bytes.size());
    }
    printf("replayed %zu inputs, %zu messages accepted\n", files.size(), accepted);
    return files.empty() || accepted == 0 ? 1 : 0;
}

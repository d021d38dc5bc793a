/*
 * Feeds arbitrary bytes to the archive reader through an in-memory file. If they mount with a
 * non-empty directory, the walk starts at entry 0, tries to open each child it visits, folders
 * included, and descends until a limit stops it.
 */
#include "ArchiveExercise.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "vfs/CFileSystem.h"

namespace {

// A child run may lead back to an ancestor; the walk is bounded instead.
const int kMaxDepth = 6;
// Depth alone is not enough, since wide folders that refer to each other multiply at each level.
const size_t kMaxOpens = 4096;

struct Walk {
    MelkVFS::CFileSystem& fs;
    size_t opens = 0;
    volatile uint8_t sink = 0;

    void Open(const std::string& name) {
        MelkVFS::CFile file;
        // Counted before the result is known, so failed opens are included in the total.
        ++opens;
        if (FAILED(fs.Open(name.c_str(), &file))) return;
        uint8_t sum = 0;
        for (uint32_t i = 0; i < file.GetSize(); ++i) sum += file.GetData()[i];
        // The volatile store keeps the compiler from dropping the reads, so a sanitizer sees the
        // whole file touched.
        sink = sum;
    }

    void Visit(const MelkVFS::SDirEntry& folder, const std::string& prefix, int depth) {
        const auto& directory = fs.GetDirectory();
        for (uint32_t i = 0; i < folder.size && opens < kMaxOpens; ++i) {
            const MelkVFS::SDirEntry& child = directory[folder.offset + i];
            // A name may fill its field without a terminator, so the length is bounded.
            const std::string name = prefix + std::string(child.name, strnlen(child.name, MelkVFS::kMaxNameLength));
            Open(name);
            if (child.isDirectory && depth < kMaxDepth) Visit(child, name + "\\", depth + 1);
        }
    }
};

}  // namespace

size_t ExerciseArchive(const uint8_t* data, size_t size) {
    const int fd = memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0) return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    MelkVFS::CFileSystem fs;
    Walk walk{fs};
    // Mount takes a path, so the descriptor must stay open until this one has been resolved.
    if (fs.Mount(("/proc/self/fd/" + std::to_string(fd)).c_str()) == S_OK && !fs.GetDirectory().empty()) {
        walk.Visit(fs.GetDirectory()[0], "", 0);
        walk.Open("menu\\bg.dds");
        walk.Open("a/b/c");
    }
    close(fd);
    return walk.opens;
}

// vfs_bench: read speed of the archive against loose files and against xz.
//   plain: mount + open + read every member of an unfiltered archive, against open + read of
//          the same loose files;
//   lzma:  mount + open (decode) + read every member of an LZMA archive, against `xz -d` of the
//          very same LZMA streams in one process.
// Every figure is the best of several runs over a warm page cache.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

#include "BenchData.h"
#include "tools/vfspack/CArchiveWriter.h"
#include "vfs/CFileSystem.h"

namespace fs = std::filesystem;

namespace {

const int kRuns = 5;
// Results are stored here because a volatile write cannot be optimised away, which keeps the reads
// that lead to it.
volatile uint32_t g_Sink;

// Runs the whole job kRuns times and keeps the shortest time, the one least disturbed by other
// work on the machine. The huge starting value is replaced by the first run.
double BestSeconds(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Reads one byte in every 64, so the whole block is visited while the summing stays cheap. A block
// of 200 bytes is read at 0, 64, 128 and 192; an empty one gives 0.
uint32_t Touch(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 64) sum += data[i];
    return sum;
}

bool Pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members, vfspack::EFilter filter,
          const std::string& path) {
    vfspack::SPackOptions options;
    options.filter = filter;
    options.lzmaPreset = 3;
    vfspack::CArchiveWriter writer(options);
    std::string error;
    for (const auto& member : members)
        if (!writer.AddFile(member.first, member.second, &error)) return false;
    if (writer.Write(path, &error)) return true;
    fprintf(stderr, "vfs_bench: %s\n", error.c_str());
    return false;
}

// Mounting happens inside the measured run, so its cost is in the figure. Any failure or wrong
// size aborts, since a run that skipped members would look fast.
void ReadArchive(const std::string& path, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    MelkVFS::CFileSystem vfs;
    if (vfs.Mount(path.c_str()) != S_OK) abort();
    uint32_t sum = 0;
    for (const auto& member : members) {
        MelkVFS::CFile file;
        if (vfs.Open(member.first.c_str(), &file) != S_OK || file.GetSize() != member.second.size()) abort();
        sum += Touch(file.GetData(), file.GetSize());
    }
    g_Sink = sum;
}

void ReadLoose(const std::string& folder, const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members) {
    uint32_t sum = 0;
    // One buffer serves all members, so it allocates only when a member is larger than those
    // before it.
    std::vector<uint8_t> buffer;
    for (const auto& member : members) {
        FILE* file = fopen((folder + "/" + member.first).c_str(), "rb");
        if (!file) abort();
        buffer.resize(member.second.size());
        if (fread(buffer.data(), 1, buffer.size(), file) != buffer.size()) abort();
        fclose(file);
        sum += Touch(buffer.data(), buffer.size());
    }
    g_Sink = sum;
}

// The stored LZMA stream of every member, each written to its own .lzma file for xz.
std::string WriteStreams(const std::string& archive, const std::string& folder) {
    // The archive is read raw as well as mounted: the mounted directory tells where each stream
    // lies, and the raw bytes supply it still compressed.
    std::ifstream in(archive, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MelkVFS::CFileSystem vfs;
    if (vfs.Mount(archive.c_str()) != S_OK) abort();
    // The header holds the directory's offset at byte 8 and its size at byte 12. Member data
    // begins right after the directory, and entry offsets count from there: a directory at 16 of
    // 4000 bytes puts an entry with offset 100 at byte 4116.
    uint32_t directoryOffset, directorySize;
    memcpy(&directoryOffset, bytes.data() + 8, 4);
    memcpy(&directorySize, bytes.data() + 12, 4);
    const size_t dataStart = size_t(directoryOffset) + directorySize;
    std::string arguments;
    fs::create_directories(folder);
    int index = 0;
    for (const MelkVFS::SDirEntry& entry : vfs.GetDirectory()) {
        if (entry.isDirectory) continue;
        // Numbered names keep the streams in one flat folder, whatever folders the member names
        // contain.
        const std::string name = folder + "/" + std::to_string(index++) + ".lzma";
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data() + dataStart + entry.offset), entry.size);
        // The leading space lets the list follow the xz command directly.
        arguments += " " + name;
    }
    return arguments;
}

}  // namespace

int main() {
    // The process id keeps runs at the same time out of each other's files.
    const fs::path temp = fs::temp_directory_path() / ("vfs_bench_" + std::to_string(getpid()));
    fs::create_directories(temp);
    const auto members = MakeBenchMembers();
    double megabytes = 0;
    for (const auto& member : members) {
        const fs::path path = temp / "loose" / member.first;
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(member.second.data()), static_cast<std::streamsize>(member.second.size()));
        // Counts uncompressed bytes, and every speed below is based on this total, including those
        // for LZMA.
        megabytes += member.second.size() / 1e6;
    }
    const std::string plain = (temp / "plain").string();
    const std::string packed = (temp / "lzma").string();
    if (!Pack(members, vfspack::EFilter::None, plain) || !Pack(members, vfspack::EFilter::Lzma, packed)) return 1;
    // The streams are extracted before any timing, so xz is charged only for starting and
    // decoding.
    const std::string streams = WriteStreams(packed, (temp / "streams").string());
    printf("members: %zu, %.1f MB; lzma archive %.1f MB\n", members.size(), megabytes, fs::file_size(packed) / 1e6);

    const double loose = BestSeconds([&] { ReadLoose((temp / "loose").string(), members); });
    const double archive = BestSeconds([&] { ReadArchive(plain, members); });
    const double lzma = BestSeconds([&] { ReadArchive(packed, members); });
    int xzStatus = 0;
    // With -c the output goes to /dev/null and the input files stay in place for the next run. The
    // statuses are combined with OR, so one failed run out of five is enough to reject the figure.
    const double xz = BestSeconds([&] { xzStatus |= std::system(("xz -d -c --format=lzma" + streams + " > /dev/null").c_str()); });
    // The streams lie in this folder too, so it can go only after the last xz run.
    fs::remove_all(temp);
    if (xzStatus != 0) {
        fprintf(stderr, "vfs_bench: xz -d failed\n");
        return 1;
    }
    printf("loose files MB/s: %.0f\n", megabytes / loose);
    printf("open+read MB/s plain: %.0f\n", megabytes / archive);
    printf("lzma MB/s: %.1f\n", megabytes / lzma);
    printf("xz -d MB/s: %.1f\n", megabytes / xz);
    // Time over time, so above 1 the archive is faster: 2.0 s for xz against 1.6 s gives 1.25.
    printf("lzma vs xz ratio: %.2f\n", xz / lzma);
    return 0;
}

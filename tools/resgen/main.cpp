// resgen <outDir> [options]: writes every data file of the game below outDir (and the settings
// file and the review sheets where asked), then checks them; or only checks them (--check).
#include "tools/resgen/generator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace resgen {
namespace {

// The name is kept as a bare pointer, so it has to outlive the registry; the modules pass string
// literals. Either step may be null, as the contact sheet's check is, and main skips it then.
struct Entry {
    const char* name;
    int order;
    Step generate;
    Step check;
};

// The vector is built on the first call, so a Module object in another source file can register
// during static initialisation, whichever file is initialised first. A plain namespace-scope
// vector might not be constructed yet.
std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

Module::Module(const char* name, int order, Step generate, Step check) {
    Registry().push_back({name, order, generate, check});
}

bool Context::WriteFile(const std::string& relName, const void* data, size_t size) {
    std::filesystem::path path = std::filesystem::path(outDir) / relName;
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the file
    // below fails and reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        Fail("cannot write " + path.string());
        return false;
    }
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        Fail("short write " + path.string());
        return false;
    }
    // Reached only after a successful write, so main's file count leaves out the failed ones.
    written.push_back(relName);
    return true;
}

// A missing file and an empty one both come back as an empty vector, and nothing is reported here;
// that is left to the caller.
std::vector<uint8_t> Context::ReadFile(const std::string& relName) const {
    std::ifstream in(std::filesystem::path(outDir) / relName, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Does not stop the run: it only prints and counts, and main turns a nonzero count into exit code
// 1.
void Context::Fail(const std::string& message) {
    std::fprintf(stderr, "resgen: %s\n", message.c_str());
    ++failures;
}

}  // namespace resgen

int main(int argc, char** argv) {
    const char* usage =
        "usage: resgen <outDir> [--seed N] [--settings FILE] [--videomode ID] [--contact FILE] [--ships FILE]\n"
        "              [--check] [--module NAME]...\n"
        "  --check        only check the files already below outDir\n"
        "  --module NAME  run only the named modules (textures, fonts, meshes, sounds, settings, ...)\n";
    if (argc < 2) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    resgen::Context ctx;
    ctx.outDir = argv[1];
    bool checkOnly = false;
    std::vector<std::string> only;
    for (int i = 2; i < argc; ++i) {
        // An option that needs a value but comes last, such as a trailing --seed, matches no
        // branch below and ends as incomplete with exit code 2.
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--check") == 0) checkOnly = true;
        else if (hasValue && std::strcmp(argv[i], "--seed") == 0) ctx.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (hasValue && std::strcmp(argv[i], "--settings") == 0) ctx.settingsPath = argv[++i];
        else if (hasValue && std::strcmp(argv[i], "--videomode") == 0) ctx.videoMode = std::atoi(argv[++i]);
        else if (hasValue && std::strcmp(argv[i], "--contact") == 0) ctx.contactSheetPath = argv[++i];
        else if (hasValue && std::strcmp(argv[i], "--ships") == 0) ctx.shipSheetPath = argv[++i];
        else if (hasValue && std::strcmp(argv[i], "--module") == 0) only.push_back(argv[++i]);
        else {
            std::fprintf(stderr, "resgen: unknown or incomplete option %s\n%s", argv[i], usage);
            return 2;
        }
    }

    auto start = std::chrono::steady_clock::now();
    std::vector<resgen::Entry> entries;
    for (const auto& e : resgen::Registry())
        if (only.empty() || std::find(only.begin(), only.end(), e.name) != only.end()) entries.push_back(e);
    // Each unmatched name leaves the selection short: "fonts" plus a misspelt name selects 1 entry
    // for 2 names, and the run stops before writing.
    if (entries.size() < only.size()) {
        std::fprintf(stderr, "resgen: unknown module among the --module names\n");
        return 2;
    }
    // Registration order across source files is not fixed, so the order numbers decide: fonts
    // (20), meshes (30), then the contact sheet (90), which reads back files written earlier.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    // A failed step is counted but does not keep later modules from running.
    if (!checkOnly)
        for (const auto& e : entries)
            if (e.generate && !e.generate(ctx)) ctx.Fail(std::string(e.name) + ": generation failed");
    for (const auto& e : entries)
        if (e.check && !e.check(ctx)) ctx.Fail(std::string(e.name) + ": check failed");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (checkOnly) std::printf("resgen: checked in %.1f s, %d failures\n", seconds, ctx.failures);
    else std::printf("resgen: %zu files in %.1f s\n", ctx.written.size(), seconds);
    return ctx.failures ? 1 : 0;
}

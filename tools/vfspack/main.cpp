// vfspack: packs a folder into one MelkVFS archive.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/vfspack/CArchiveWriter.h"

namespace {

// Printed to stdout for --help and to stderr for a bad command line. The defaults named here
// repeat those in SPackOptions and must change with them.
const char kUsage[] =
    "usage: vfspack <folder> <archive> [options]\n"
    "Packs every file below <folder> into the archive <archive>, keeping the folder structure.\n"
    "Names are looked up without regard to letter case, so two names in one folder that differ\n"
    "only in case are refused. The archive is read back and compared before vfspack succeeds.\n"
    "\n"
    "options:\n"
    "  --filter none|xor|lzma  how members are stored (default none):\n"
    "                          xor   every member and the directory XORed with the key;\n"
    "                          lzma  members LZMA-compressed (the directory always is)\n"
    "  --ext LIST              lzma only: compress only members with these extensions,\n"
    "                          comma-separated, without dots, case counts (e.g. dds,x,sz);\n"
    "                          without --ext every member is compressed\n"
    "  --level N               LZMA preset, 0 (fastest) to 9 (smallest); default 6\n"
    "  --xor-key KEY           the XOR key, 1 to 64 bytes (default: the built-in key)\n"
    "  --scramble HEX          the parameter scramble table, 32 hex digits\n"
    "                          (default: the built-in table)\n"
    "  --help                  this text\n"
    "The key and the table must match the reader's settings. They obscure the data; they do not\n"
    "protect it.\n"
    "Exit status: 0 packed, 1 failed, 2 bad command line.\n";

// Returns the exit status for a bad command line, so callers can report and leave in one
// statement. A null message prints the help text alone.
int Usage(const char* message) {
    if (message) fprintf(stderr, "vfspack: %s\n", message);
    fputs(kUsage, stderr);
    return 2;
}

// Splits at commas and drops empty items: "dds,,x," gives "dds" and "x", and an empty string gives
// an empty list.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        // The last item has no comma after it; treating the end as one lets it through, and start
        // then passes the size and ends the loop.
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

}  // namespace

int main(int argc, char** argv) {
    vfspack::SPackOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help is tested before the value check below because it is the one option that takes no
        // value.
        if (arg == "--help" || arg == "-h") {
            fputs(kUsage, stdout);
            return 0;
        }
        // Matches "--" only at the very start. Anything else, including an argument with a single
        // dash other than -h, counts as a folder or archive path.
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        // The value is taken before the option is recognized, so an unknown option at the end is
        // reported as missing its value. The next argument is used even if it starts with "--".
        if (i + 1 >= argc) return Usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        if (arg == "--filter") {
            if (!strcmp(value, "none")) options.filter = vfspack::EFilter::None;
            else if (!strcmp(value, "xor")) options.filter = vfspack::EFilter::Xor;
            else if (!strcmp(value, "lzma")) options.filter = vfspack::EFilter::Lzma;
            else return Usage("--filter takes none, xor or lzma");
        } else if (arg == "--ext") {
            // Set even when the list turns out empty: an empty list compresses no member, while no
            // list compresses every one.
            options.hasExtensionList = true;
            options.extensions = SplitList(value);
        } else if (arg == "--level") {
            char* end = nullptr;
            const long level = strtol(value, &end, 10);
            // An empty value must be tested by itself, since strtol would return 0 with end at the
            // terminator. The test on end refuses trailing text such as "6x".
            if (*value == '\0' || *end != '\0' || level < 0 || level > 9) return Usage("--level takes 0 to 9");
            options.lzmaPreset = static_cast<uint32_t>(level);
        } else if (arg == "--xor-key") {
            if (!options.settings.SetXorKey(value)) return Usage("--xor-key takes 1 to 64 bytes");
        } else if (arg == "--scramble") {
            if (!options.settings.SetScrambleTable(value)) return Usage("--scramble takes 32 hex digits");
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (positional.size() != 2) return Usage("expected a folder and an archive");
    // Checked after the loop so that --ext may come before --filter on the command line.
    if (options.hasExtensionList && options.filter != vfspack::EFilter::Lzma)
        return Usage("--ext applies to the lzma filter only");

    vfspack::CArchiveWriter writer(options);
    std::string error;
    // The order matters: AddFolder fills the tree, Write stores it, and Verify reads the file
    // back. The first failure skips the later steps, so error holds its reason.
    if (!writer.AddFolder(positional[0], &error) || !writer.Write(positional[1], &error) ||
        !writer.Verify(positional[1], &error)) {
        fprintf(stderr, "vfspack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

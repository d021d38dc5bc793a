/*
 * Runs the real packing tool as a separate process and reads its archives back through the file
 * system, so writer and reader are checked against each other. Each test writes an input folder,
 * packs it with chosen options, then either mounts the result and compares members or checks the
 * exit status alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sys/wait.h>

#include "TempFolder.h"
#include "vfs/CFileSystem.h"

using namespace MelkVFS;

namespace {

const std::string kTool = std::string(BRINEWAR_BINARY_DIR) + "/bin/vfspack";

// The command goes through the shell, so a space in a path would split it into two arguments. The
// result is the tool's exit status, or -1 when the shell could not be run or did not exit
// normally.
int RunTool(const std::string& arguments) {
    const int status = std::system((kTool + " " + arguments + " 2>/dev/null >/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    // About one byte in seven is random and the rest are four letters, so the data shrinks under
    // LZMA yet can hold any byte value.
    for (uint8_t& b : data) b = static_cast<uint8_t>(random() % 7 == 0 ? random() : 'a' + random() % 4);
    return data;
}

// The two names differ in letter case and separators, so a match shows that archive lookup ignores
// both. The empty and one-byte members cover the smallest sizes.
struct Member {
    std::string stored;   // path written to the folder
    std::string request;  // the name the game asks for
    std::vector<uint8_t> data;
};

}  // namespace

TEST(ToolRoundTrip, EveryFilterReadsBackEveryMember) {
    const std::vector<Member> members = {
        {"menu/bg.dds", "Menu\\BG.dds", Noise(200000, 1)},
        {"menu/flags/spain.dds", "MENU\\FLAGS\\Spain.DDS", Noise(5000, 2)},
        {"largeship/hull/deep/er/mesh.x", "LargeShip/Hull/Deep/ER/mesh.X", Noise(30000, 3)},
        {"sounds/empty.ogg", "sounds\\empty.ogg", {}},
        {"sounds/zero.dds", "sounds/ZERO.dds", {}},
        {"font.sz", "FONT.SZ", Noise(2692, 4)},
        {"top.bin", "Top.Bin", Noise(1, 5)},
    };
    TempFolder temp;
    for (const Member& m : members) temp.Write("in/" + m.stored, m.data);
    const std::string in = temp.Path() + "/in";
    const char* filters[] = {"--filter none", "--filter xor", "--filter lzma", "--filter lzma --ext dds,x --level 1",
                             "--filter xor --xor-key k3y --scramble 000102030405060708090a0b0c0d0e0f"};
    for (const char* filter : filters) {
        const std::string archive = temp.Path() + "/resources";
        ASSERT_EQ(RunTool(in + " " + archive + " " + filter), 0) << filter;
        CFileSystem fs;
        if (std::string(filter).find("k3y") != std::string::npos) {
            // This archive was packed with a key other than the default, and the reader must be
            // given the same one. The settings go in before the mount.
            SFilterSettings settings = SFilterSettings::Defaults();
            settings.SetXorKey("k3y");
            fs.SetFilterSettings(settings);
        }
        ASSERT_EQ(fs.Mount(archive.c_str()), S_OK) << filter;
        ASSERT_TRUE(fs.IsArchive());
        for (const Member& m : members) {
            CFile file;
            // S_OK, not S_FALSE, shows that the member came from the archive and not from a loose
            // file.
            ASSERT_EQ(fs.Open(m.request.c_str(), &file), S_OK) << filter << " " << m.request;
            ASSERT_EQ(file.GetSize(), m.data.size()) << filter << " " << m.request;
            // The empty check comes first because an empty vector's data pointer may be null,
            // which memcmp must not be given even for zero bytes.
            EXPECT_TRUE(m.data.empty() || memcmp(file.GetData(), m.data.data(), m.data.size()) == 0)
                << filter << " " << m.request;
        }
    }
}

TEST(ToolRoundTrip, LzmaCompressesOnlyListedExtensions) {
    TempFolder temp;
    // 100000 equal bytes pack to almost nothing, so the stored size alone tells whether a member
    // was compressed.
    const std::vector<uint8_t> compressible(100000, 'z');
    temp.Write("in/a.dds", compressible);
    temp.Write("in/b.ogg", compressible);
    const std::string archive = temp.Path() + "/resources";
    ASSERT_EQ(RunTool(temp.Path() + "/in " + archive + " --filter lzma --ext dds"), 0);
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(archive.c_str()), S_OK);
    for (const SDirEntry& entry : fs.GetDirectory()) {
        if (!strcmp(entry.name, "a.dds")) {
            EXPECT_LT(entry.size, 1000u);
        } else if (!strcmp(entry.name, "b.ogg")) {
            // The directory holds the stored size, so an extension left out of the list keeps its
            // full 100000 bytes.
            EXPECT_EQ(entry.size, compressible.size());
        }
    }
}

// Status 1 stands for input that cannot be packed and 2 for a bad command line. The clash folder
// holds menu and Menu, which a lookup that ignores case could not tell apart, and a 35-character
// name leaves no room for a terminator in its field. The "ok" folder packs in the last row, so its
// refusals come from the arguments.
TEST(ToolRoundTrip, RefusesWhatTheReaderCouldNotServe) {
    TempFolder temp;
    temp.Write("clash/menu/a.dds", "a");
    temp.Write("clash/Menu/b.dds", "b");
    temp.Write("long/" + std::string(35, 'n'), "n");
    temp.Write("ok/a.dds", "a");
    const std::string out = temp.Path() + "/out";
    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {temp.Path() + "/clash " + out, 1},
        {temp.Path() + "/long " + out, 1},
        {temp.Path() + "/missing " + out, 1},
        {temp.Path() + "/ok " + out + " --filter zip", 2},
        {temp.Path() + "/ok " + out + " --ext dds", 2},
        {temp.Path() + "/ok " + out + " --filter lzma --level 10", 2},
        {temp.Path() + "/ok " + out + " --xor-key", 2},
        {temp.Path() + "/ok " + out + " --scramble 00", 2},
        {temp.Path() + "/ok", 2},
        {temp.Path() + "/ok " + out + " --filter lzma --ext dds", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RunTool(c.arguments), c.status) << c.arguments;
    EXPECT_EQ(RunTool("--help"), 0);
}

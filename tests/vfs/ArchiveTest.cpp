/*
 * Builds small archives in memory, writes them to a temporary folder and mounts them through
 * CFileSystem, checking both what reads back and what is refused. Sound archives come from
 * PackSample, which runs the real writer with a chosen filter; archives with precise faults come
 * from RawArchive, whose entries can be set to values that contradict each other, or from patching
 * finished bytes. A test then follows one path: write the file, Mount it, Open names into a CFile
 * and compare the HRESULT and the content. Filter settings have to be given before Mount, because
 * the directory itself is already filtered.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RawArchive.h"
#include "TempFolder.h"
#include "tools/vfspack/CArchiveWriter.h"
#include "vfs/CFileSystem.h"
#include "vfs/FileIo.h"

using namespace MelkVFS;
using vfspack::EFilter;

namespace {

// The longest name an entry holds: with its terminator it takes 35 bytes, and a 35-character name
// without one is refused below. PackSample spells out the same text, so the two must change
// together.
const std::string kLongName = "abcdefghijabcdefghijabcdefghij1234";  // 34 characters

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The length comes from the file and not from a terminator, so a file left empty by a failed Open
// compares equal to "".
std::string Read(const CFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// The sample covers a nested folder, an empty member, a name of full length and 3000 equal bytes
// that LZMA can shrink. The checks here are EXPECT because gtest's ASSERT macros return without a
// value and cannot be used in a function that returns one.
std::vector<uint8_t> PackSample(const vfspack::SPackOptions& options) {
    vfspack::CArchiveWriter writer(options);
    std::string error;
    const std::pair<const char*, std::string> members[] = {
        {"menu/bg.dds", std::string(3000, 'b')},
        {"menu/flags/spain.dds", "spain"},
        {"sounds/shot.ogg", "shot"},
        {"sounds/empty.ogg", ""},
        {"readme.txt", "readme"},
        {"abcdefghijabcdefghijabcdefghij1234", "long"},
    };
    for (const auto& member : members) EXPECT_TRUE(writer.AddFile(member.first, Bytes(member.second), &error)) << error;
    std::vector<uint8_t> archive;
    EXPECT_TRUE(writer.Build(&archive, &error)) << error;
    return archive;
}

// The sample has members on both sides of the extension list: dds and txt are on it, ogg is not.
// With the list on, one archive therefore tests listed and unlisted members together.
vfspack::SPackOptions Options(EFilter filter, bool withList) {
    vfspack::SPackOptions options;
    options.filter = filter;
    options.hasExtensionList = withList;
    options.extensions = {"dds", "txt"};
    return options;
}

// The parameter is the filter and whether the extension list is on; lookup has to give the same
// answers for each pair.
class ArchiveLookup : public ::testing::TestWithParam<std::pair<EFilter, bool>> {};

}  // namespace

TEST_P(ArchiveLookup, NamesResolveIgnoringCaseWithEitherSeparator) {
    TempFolder temp;
    const std::string path = temp.Write("resources", PackSample(Options(GetParam().first, GetParam().second)));
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(path.c_str()), S_OK);
    ASSERT_TRUE(fs.IsArchive());
    // An empty component matches nothing, so a leading, doubled or trailing separator fails, as
    // does a name that stops at a folder. An empty member still opens with S_OK: only the result
    // tells it from a missing one, since both read as "".
    struct Case {
        std::string name;
        HRESULT result;
        std::string content;
    } cases[] = {
        {"menu\\bg.dds", S_OK, std::string(3000, 'b')},
        {"MENU/BG.DDS", S_OK, std::string(3000, 'b')},
        {"Menu\\Flags\\SPAIN.dds", S_OK, "spain"},
        {"sounds\\empty.ogg", S_OK, ""},
        {"readme.txt\\goes\\on", S_OK, "readme"},  // the walk ends at a file
        {kLongName + "xyz", S_OK, "long"},         // a long last component is cut to 34
        {"menu", E_FAIL, ""},
        {"menu\\", E_FAIL, ""},
        {"menu/flags/", E_FAIL, ""},
        {"\\menu\\bg.dds", E_FAIL, ""},
        {"menu\\\\bg.dds", E_FAIL, ""},
        {"menu\\missing.dds", E_FAIL, ""},
        {"", E_FAIL, ""},
    };
    for (const Case& c : cases) {
        CFile file;
        EXPECT_EQ(fs.Open(c.name.c_str(), &file), c.result) << c.name;
        EXPECT_EQ(Read(file), c.content) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, ArchiveLookup,
                         ::testing::Values(std::make_pair(EFilter::None, false), std::make_pair(EFilter::Xor, false),
                                           std::make_pair(EFilter::Lzma, false), std::make_pair(EFilter::Lzma, true)));

// Unfiltered members are not copied on Open: the same name in another case gives the same address,
// and two members lie as far apart in memory as their offsets do in the directory.
TEST(Archive, PlainMembersArePointersIntoOneMapping) {
    TempFolder temp;
    const std::string path = temp.Write("resources", PackSample(Options(EFilter::None, false)));
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(path.c_str()), S_OK);
    CFile a, b, again;
    ASSERT_EQ(fs.Open("readme.txt", &a), S_OK);
    ASSERT_EQ(fs.Open("sounds/shot.ogg", &b), S_OK);
    ASSERT_EQ(fs.Open("README.TXT", &again), S_OK);
    EXPECT_EQ(a.GetData(), again.GetData());
    const auto& directory = fs.GetDirectory();
    // Searches the flat directory by bare name, which is enough because no name occurs twice in
    // the sample. Offsets are cast to signed long so that a difference can be negative instead of
    // wrapping.
    auto offsetOf = [&](const char* name) {
        for (const SDirEntry& entry : directory)
            if (!strcmp(entry.name, name)) return static_cast<long>(entry.offset);
        return -1L;
    };
    EXPECT_EQ(b.GetData() - a.GetData(), offsetOf("shot.ogg") - offsetOf("readme.txt"));
}

// An entry takes 48 bytes and a partial one at the end is dropped: 100 / 48 gives 2 entries with 4
// bytes over, 47 / 48 gives none. A directory without entries still mounts, but nothing can be
// opened in it.
TEST(Archive, DirectorySizeGivesWholeEntries) {
    RawArchive raw;
    raw.entries = {{"", true, 1, 1}, {"a.txt", false, 3, 0}};
    raw.data = Bytes("abc");
    struct Case {
        uint32_t directorySize;
        size_t entries;
        HRESULT open;
    } cases[] = {{96, 2, S_OK}, {100, 2, S_OK}, {47, 0, E_FAIL}, {0, 0, E_FAIL}};
    for (const Case& c : cases) {
        TempFolder temp;
        std::vector<uint8_t> bytes = raw.Bytes(c.directorySize);
        const std::string path = temp.Write("resources", bytes);
        CFileSystem fs;
        ASSERT_EQ(fs.Mount(path.c_str()), S_OK) << c.directorySize;
        EXPECT_EQ(fs.GetDirectory().size(), c.entries) << c.directorySize;
        CFile file;
        EXPECT_EQ(fs.Open("a.txt", &file), c.open) << c.directorySize;
    }
}

TEST(Archive, BrokenArchivesAreRefusedWhole) {
    RawArchive good;
    // For a folder the two numbers are the child count and the index of its first child; for a
    // file they are its size and its offset in the data. So the root holds entries 1 and 2, "dir"
    // holds entry 3, and b.txt is the 2 bytes at offset 3, "de".
    good.entries = {{"", true, 2, 1}, {"dir", true, 1, 3}, {"a.txt", false, 3, 0}, {"b.txt", false, 2, 3}};
    good.data = Bytes("abcde");
    // Each change is made to a fresh copy of the good archive, so a case carries one fault and
    // cases cannot affect each other.
    auto with = [&](auto change) {
        RawArchive raw = good;
        change(raw);
        return raw.Bytes();
    };
    const std::vector<uint8_t> goodBytes = good.Bytes();
    std::vector<uint8_t> truncatedDirectory = goodBytes;
    // Four entries of 48 bytes need 192 bytes after the 24-byte header; only 100 are left.
    truncatedDirectory.resize(24 + 100);
    std::vector<uint8_t> lieAboutOffset = goodBytes;
    // Byte 8 is the low byte of the directory offset. From 200 the 192 directory bytes would run
    // to 392, far beyond the end of this small file.
    lieAboutOffset[8] = 200;
    const GUID lzmaId = {0x0938efdb, 0x3c6e, 0x48de, {0x91, 0x3f, 0x87, 0x50, 0x07, 0xb8, 0x41, 0x1b}};
    const GUID unknownId = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // The result tells the kinds of fault apart: kHrEndOfFile when the file stops inside the
    // header or filter block, E_INVALIDARG for a foreign magic, E_FAIL for contents that
    // contradict themselves. Some cases sit just past a limit: b.txt with size 3 ends at 6 of 5
    // data bytes, and "dir" with 2 children ends at entry 5 of 4. A count of 0xFFFFFFFF from entry
    // 3 would wrap to 2 in 32-bit arithmetic and look valid, and a run starting at entry 0 would
    // make the root its own descendant.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HRESULT result;
    } cases[] = {
        {"member past the data area", with([](RawArchive& r) { r.entries[3].size = 3; }), E_FAIL},
        {"member offset past the file", with([](RawArchive& r) { r.entries[2].offset = 0xFFFFFFF0u; }), E_FAIL},
        {"child run past the directory", with([](RawArchive& r) { r.entries[1].size = 2; }), E_FAIL},
        {"child count wrapping 32 bits", with([](RawArchive& r) { r.entries[1].size = 0xFFFFFFFFu; }), E_FAIL},
        {"child run holding the root", with([](RawArchive& r) { r.entries[1].offset = 0; }), E_FAIL},
        {"name without terminator", with([](RawArchive& r) { r.entries[2].name = std::string(35, 'n'); }), E_FAIL},
        {"root is a file", with([](RawArchive& r) { r.entries[0].isDirectory = false; }), E_FAIL},
        {"directory past the end", truncatedDirectory, E_FAIL},
        {"directory offset past the end", lieAboutOffset, E_FAIL},
        {"unknown filter", with([&](RawArchive& r) { r.hasFilter = true; r.filter = unknownId; }), E_FAIL},
        {"unknown filter with parameters",
         with([&](RawArchive& r) { r.hasFilter = true; r.filter = unknownId; r.params = {1, 2, 3}; }), E_FAIL},
        {"lzma directory shorter than a stream header",
         with([&](RawArchive& r) { r.hasFilter = true; r.filter = lzmaId; r.entries.clear(); }), E_FAIL},
        {"header cut short", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 20), kHrEndOfFile},
        {"filter block cut short",
         std::vector<uint8_t>{'M', 'e', 'l', 'k', 'V', 'F', 'S', 0, 44, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xdb}, kHrEndOfFile},
        {"other magic", with([](RawArchive&) {}), E_INVALIDARG},
    };
    // The magic is not a field that the change function sets, so the last case is patched in its
    // finished bytes. It has to stay last in the table.
    cases[std::size(cases) - 1].bytes[3] = 'x';
    // Parameter size larger than the file.
    std::vector<uint8_t> hugeParams = with([&](RawArchive& r) { r.hasFilter = true; r.filter = lzmaId; r.params = {0}; });
    // The parameter size follows the 24-byte header and the 16-byte filter id, hence offset 40.
    // Three bytes of 0xff make it at least 0xFFFFFF, about 16 million, in a file of a few hundred
    // bytes.
    hugeParams[40] = hugeParams[41] = hugeParams[42] = 0xff;
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string path = temp.Write("resources", c.bytes);
        CFileSystem fs;
        EXPECT_EQ(fs.Mount(path.c_str()), c.result) << c.what;
        // A refused mount must leave nothing half loaded: no archive state, no directory entries
        // and no name that opens.
        EXPECT_FALSE(fs.IsArchive()) << c.what;
        EXPECT_TRUE(fs.GetDirectory().empty()) << c.what;
        CFile file;
        EXPECT_EQ(fs.Open("dir\\b.txt", &file), E_FAIL) << c.what;
    }
    TempFolder temp;
    CFileSystem fs;
    EXPECT_EQ(fs.Mount(temp.Write("resources", hugeParams).c_str()), E_FAIL);

    // The unbroken archive mounts, so the cases above fail for their fault alone.
    CFileSystem fine;
    ASSERT_EQ(fine.Mount(temp.Write("good", goodBytes).c_str()), S_OK);
    CFile file;
    EXPECT_EQ(fine.Open("DIR\\b.txt", &file), S_OK);
    EXPECT_EQ(Read(file), "de");
}

TEST(Archive, OversizedDecodedDirectoryIsRefused) {
    vfspack::SPackOptions options = Options(EFilter::Lzma, false);
    std::vector<uint8_t> archive = PackSample(options);
    // The LZMA directory stream starts at the directory offset; its unpacked size at +5.
    uint32_t directoryOffset;
    memcpy(&directoryOffset, archive.data() + 8, 4);
    // One byte over the limit is the smallest size that must be refused. Only the low four bytes
    // of the stream's eight-byte size are overwritten.
    const uint32_t huge = kMaxDecodedSize + 1;
    memcpy(archive.data() + directoryOffset + 5, &huge, 4);
    TempFolder temp;
    CFileSystem fs;
    EXPECT_EQ(fs.Mount(temp.Write("resources", archive).c_str()), E_FAIL);
}

TEST(Archive, DecodeFailureLeavesTheFileEmpty) {
    vfspack::SPackOptions options = Options(EFilter::Lzma, false);
    std::vector<uint8_t> archive = PackSample(options);
    TempFolder temp;
    std::string path = temp.Write("resources", archive);
    uint64_t dataStart = 0;
    uint32_t memberOffset = 0, memberSize = 0;
    {
        CFileSystem fs;
        ASSERT_EQ(fs.Mount(path.c_str()), S_OK);
        uint32_t directoryOffset, directorySize;
        memcpy(&directoryOffset, archive.data() + 8, 4);
        memcpy(&directorySize, archive.data() + 12, 4);
        // Member offsets count from the end of the directory, so the position in the file is
        // directory offset plus directory size plus member offset.
        dataStart = uint64_t(directoryOffset) + directorySize;
        for (const SDirEntry& entry : fs.GetDirectory()) {
            if (!strcmp(entry.name, "bg.dds")) {
                memberOffset = entry.offset;
                memberSize = entry.size;
            }
        }
    }
    // Makes sure that bg.dds was found and that at least 8 bytes follow its 13-byte stream header
    // to be damaged.
    ASSERT_GT(memberSize, 20u);
    // Starts after the LZMA header of 5 property bytes and 8 size bytes, so the header stays valid
    // and it is the decoding of the body that fails.
    for (uint32_t i = 13; i < memberSize; ++i) archive[dataStart + memberOffset + i] ^= 0xa5;
    path = temp.Write("resources", archive);
    CFileSystem fs;
    // Mounting decodes the directory but not the members, so the damage shows only when bg.dds is
    // opened. Other members stay readable, even into the same CFile.
    ASSERT_EQ(fs.Mount(path.c_str()), S_OK);
    CFile file;
    EXPECT_EQ(fs.Open("menu\\bg.dds", &file), E_FAIL);
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(fs.Open("readme.txt", &file), S_OK);
    EXPECT_EQ(Read(file), "readme");
}

TEST(Archive, NoLooseFileIsSoughtBesideOrUnderTheArchive) {
    TempFolder temp;
    const std::string path = temp.Write("resources", PackSample(Options(EFilter::None, false)));
    temp.Write("only_loose.txt", "loose");
    // Shares its name with a packed member but not its content, so the 3000-byte comparison below
    // shows which of the two was read.
    temp.Write("menu/bg.dds", "loose");
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(path.c_str()), S_OK);
    CFile file;
    EXPECT_EQ(fs.Open("only_loose.txt", &file), E_FAIL);
    EXPECT_EQ(fs.Open((temp.Path() + "/only_loose.txt").c_str(), &file), E_FAIL);
    EXPECT_EQ(fs.Open("menu\\bg.dds", &file), S_OK);
    EXPECT_EQ(Read(file), std::string(3000, 'b'));
}

TEST(Archive, FilterSettingsMustMatchTheWriter) {
    for (EFilter filter : {EFilter::Xor, EFilter::Lzma}) {
        vfspack::SPackOptions options = Options(filter, filter == EFilter::Lzma);
        ASSERT_TRUE(options.settings.SetXorKey("another key"));
        ASSERT_TRUE(options.settings.SetScrambleTable("0123456789abcdef0123456789abcdef"));
        TempFolder temp;
        const std::string path = temp.Write("resources", PackSample(options));

        CFileSystem matching;
        // Has to come before Mount, which already needs the key to decode the directory.
        matching.SetFilterSettings(options.settings);
        ASSERT_EQ(matching.Mount(path.c_str()), S_OK);
        CFile file;
        ASSERT_EQ(matching.Open("readme.txt", &file), S_OK);
        EXPECT_EQ(Read(file), "readme");
        ASSERT_EQ(matching.Open("sounds\\shot.ogg", &file), S_OK);
        EXPECT_EQ(Read(file), "shot");

        // With the defaults the XOR directory is noise and the LZMA list selects other members.
        CFileSystem defaults;
        const HRESULT mounted = defaults.Mount(path.c_str());
        // Wrong settings may show at the mount, at an Open or only in the content, depending on
        // the filter. The test therefore asks only that the whole chain does not succeed; the &&
        // keeps Open from being tried after a failed mount.
        const bool readsBack = mounted == S_OK && defaults.Open("readme.txt", &file) == S_OK && Read(file) == "readme" &&
                               defaults.Open("sounds\\shot.ogg", &file) == S_OK && Read(file) == "shot";
        EXPECT_FALSE(readsBack);
    }
}

// Mounting a folder over an archive drops the archive's names. A loose file opens with S_FALSE
// where a packed one gives S_OK, so the last check also shows where the file came from.
TEST(Archive, SecondMountReplacesTheFirst) {
    TempFolder temp;
    const std::string archive = temp.Write("resources", PackSample(Options(EFilter::Xor, false)));
    temp.Write("folder/other.txt", "other");
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(archive.c_str()), S_OK);
    ASSERT_EQ(fs.Mount((temp.Path() + "/folder").c_str()), S_OK);
    EXPECT_FALSE(fs.IsArchive());
    CFile file;
    EXPECT_EQ(fs.Open("readme.txt", &file), E_FAIL);
    EXPECT_EQ(fs.Open("other.txt", &file), S_FALSE);
}

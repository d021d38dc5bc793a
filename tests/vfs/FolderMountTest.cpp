/*
 * Tests the file system when it is mounted on a plain folder instead of an archive. The fixture
 * writes a small tree, each test mounts its base folder, and Open maps the names asked for to
 * loose files below it. The tests cover separators and letter case, names that must not be served,
 * failed mounts, and reuse of a closed file object.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "vfs/CFileSystem.h"
#include "vfs/FileIo.h"

using namespace MelkVFS;

namespace {

// Takes the length from GetSize, as file contents carry no terminator.
std::string Read(const CFile& file) {
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// outside.txt lies next to the mounted folder, so a ".." name has a real file to reach and its
// refusal is not just a missing file. ab.txt and AB.txt need a file system that keeps letter case
// apart.
class FolderMount : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = m_Temp.Write("outside.txt", "outside");
        m_Base = m_Temp.Path() + "/resources";
        m_Temp.Write("resources/menu/bg.dds", "bg");
        m_Temp.Write("resources/menu/flags/Spain.dds", "spain");
        m_Temp.Write("resources/top.txt", "top");
        m_Temp.Write("resources/ab.txt", "lower");
        m_Temp.Write("resources/AB.txt", "upper");
        m_Temp.Write("resources/empty.txt", "");
        m_Temp.Write("resources/notes.txt", "plain text, long enough for a header");
    }
    TempFolder m_Temp;
    std::string m_Root;
    std::string m_Base;
};

}  // namespace

TEST_F(FolderMount, MountPathWithOrWithoutTrailingSeparators) {
    for (const std::string suffix : {"", "/", "\\", "//"}) {
        CFileSystem fs;
        ASSERT_EQ(fs.Mount((m_Base + suffix).c_str()), S_OK) << suffix;
        EXPECT_FALSE(fs.IsArchive());
        CFile file;
        // S_FALSE is a success code that marks a loose file; a member read from an archive gives
        // S_OK. Testing for S_OK alone would take this for a failure.
        EXPECT_EQ(fs.Open("menu\\bg.dds", &file), S_FALSE) << suffix;
        EXPECT_EQ(Read(file), "bg");
    }
}

TEST_F(FolderMount, OpenNamesUnderTheBaseFolderOnly) {
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(m_Base.c_str()), S_OK);
    struct Case {
        const char* name;
        HRESULT result;
        const char* content;
    } cases[] = {
        {"menu\\bg.dds", S_FALSE, "bg"},
        {"menu/bg.dds", S_FALSE, "bg"},
        {"MENU\\BG.DDS", S_FALSE, "bg"},
        {"Menu\\Flags\\spain.DDS", S_FALSE, "spain"},
        {"ab.txt", S_FALSE, "lower"},  // an exact name wins over one that differs in case
        {"AB.txt", S_FALSE, "upper"},
        {"menu\\missing.dds", E_FAIL, nullptr},
        {"menu", E_FAIL, nullptr},
        {"menu\\", E_FAIL, nullptr},
        {"menu\\\\bg.dds", E_FAIL, nullptr},
        {"", E_FAIL, nullptr},
        {"..\\outside.txt", E_FAIL, nullptr},
        {"menu\\..\\top.txt", E_FAIL, nullptr},
        {"\\etc\\passwd", E_FAIL, nullptr},
        {"/etc/passwd", E_FAIL, nullptr},
        {"C:\\top.txt", E_FAIL, nullptr},
        {"empty.txt", kHrEmptyMapping, nullptr},  // an empty loose file cannot be mapped
    };
    // "menu\\..\\top.txt" would end inside the base folder and is refused all the same, so the
    // rule is about the ".." part and not about where the path ends. Doubled separators, absolute
    // paths and drive letters fail too.
    for (const Case& c : cases) {
        CFile file;
        EXPECT_EQ(fs.Open(c.name, &file), c.result) << c.name;
        if (c.content) {
            EXPECT_EQ(Read(file), c.content) << c.name;
        } else {
            // A failed open must leave the file object empty, including the case where the file
            // exists but has no bytes.
            EXPECT_EQ(file.GetData(), nullptr) << c.name;
            EXPECT_EQ(file.GetSize(), 0u) << c.name;
        }
    }
}

TEST_F(FolderMount, MissingPathMountsAsAnEmptyFolderAndOtherFilesAreRefused) {
    CFileSystem missing;
    // A path that does not exist still mounts with S_OK, so the mistake first shows when a file is
    // opened.
    EXPECT_EQ(missing.Mount((m_Temp.Path() + "/nowhere").c_str()), S_OK);
    CFile file;
    EXPECT_EQ(missing.Open("menu\\bg.dds", &file), E_FAIL);

    CFileSystem notArchive;
    EXPECT_EQ(notArchive.Mount((m_Base + "/top.txt").c_str()), kHrEndOfFile);  // shorter than a header
    // This text is 36 bytes, more than the 24-byte header, so it is refused for its content and
    // not for its length.
    EXPECT_EQ(notArchive.Mount((m_Base + "/notes.txt").c_str()), E_INVALIDARG);
    EXPECT_FALSE(notArchive.IsArchive());
    EXPECT_EQ(notArchive.Open("menu\\bg.dds", &file), E_FAIL);
    // After refused mounts there is no base folder either, so even the full path of an existing
    // file does not open.
    EXPECT_EQ(notArchive.Open((m_Base + "/notes.txt").c_str(), &file), E_FAIL);

    CFileSystem bad;
    EXPECT_EQ(bad.Mount(nullptr), E_INVALIDARG);
    EXPECT_EQ(bad.Mount(""), E_INVALIDARG);
}

TEST_F(FolderMount, CloseReleasesAndTheFileCanBeOpenedAgain) {
    CFileSystem fs;
    ASSERT_EQ(fs.Mount(m_Base.c_str()), S_OK);
    CFile file;
    ASSERT_EQ(fs.Open("top.txt", &file), S_FALSE);
    file.Close();
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    // Reuses the closed object for a different file, which must show the new contents and size.
    ASSERT_EQ(fs.Open("menu\\bg.dds", &file), S_FALSE);
    EXPECT_EQ(Read(file), "bg");
}

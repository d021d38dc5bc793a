// The bitmap search list: the list itself and the media file search.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/BitmapList.h"

namespace {

// A folder of media files named by D3DPATH for the length of a test.
class MediaFolder : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bitmaplistXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("D3DPATH", dir.c_str(), 1);
    }
    // The list is global and outlives the fixture, so it is emptied here; otherwise the next test
    // would start with old entries.
    void TearDown() override {
        while (g_pBitmapList) RemoveBitmap(g_pBitmapList->name);
        unsetenv("D3DPATH");
        std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // A 1 x 1 24-bit bitmap file.
    void WriteBmp(const std::string& name) {
        // The sizes have to agree: 14 + 40 header bytes put the pixel at offset 54, and its 4
        // bytes bring the file to 58.
        const unsigned char file[] = {
            'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                 // file header
            40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
            4, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0x20, 0x40, 0x80, 0,  // one pixel, padded to four bytes
        };
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
    }
    void WriteFile(const std::string& name) { std::ofstream(dir + "/" + name) << "not an image"; }

    std::string dir;
};

TEST_F(MediaFolder, DdsNameIsFoundButNotLoaded) {
    WriteFile("hull.dds");
    BitmapEntry entry{};
    std::strcpy(entry.name, "hull.dds");
    // The file exists, so this result comes from the name's extension and not from a failed
    // search. AddBitmap reports the same case as E_FAIL and links no entry.
    EXPECT_EQ(LoadBitmapFile(&entry), E_NOTIMPL);
    EXPECT_EQ(AddBitmap("hull.dds"), E_FAIL);
    EXPECT_EQ(AddBitmap("missing.dds"), E_FAIL);
    std::strcpy(entry.name, "noextension");
    EXPECT_EQ(LoadBitmapFile(&entry), E_NOTIMPL);
    EXPECT_EQ(g_pBitmapList, nullptr);
}

TEST_F(MediaFolder, ListKeepsOneEntryPerNameAndUnlinksFromTheMiddle) {
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
        WriteBmp(name);
        ASSERT_EQ(AddBitmap(name), S_OK) << name;
    }
    EXPECT_EQ(AddBitmap("B.BMP"), S_OK);  // present already, ignoring case
    ASSERT_NE(g_pBitmapList, nullptr);
    // New entries go to the front, so the list now reads c, b, a.
    EXPECT_STREQ(g_pBitmapList->name, "c.bmp");
    ASSERT_NE(FindBitmap("A.bmp"), nullptr);
    EXPECT_NE(FindBitmap("a.bmp")->bitmap, nullptr);

    // Taking out the middle entry has to mend both directions: c's next and a's prev. The checks
    // below follow each link.
    EXPECT_EQ(RemoveBitmap("b.bmp"), S_OK);
    BitmapEntry* c = g_pBitmapList;
    BitmapEntry* a = c->next;
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->name, "a.bmp");
    EXPECT_EQ(a->prev, c);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(c->prev, nullptr);
    EXPECT_EQ(RemoveBitmap("b.bmp"), DDERR_NOTFOUND);
    EXPECT_EQ(RemoveBitmap("a.bmp"), S_OK);
    EXPECT_EQ(RemoveBitmap("c.bmp"), S_OK);
    EXPECT_EQ(g_pBitmapList, nullptr);
    EXPECT_EQ(RemoveBitmap(""), DDERR_NOTFOUND);
}

TEST_F(MediaFolder, LongNamesAreCutToTheEntry) {
    std::string name = std::string(79, 'n') + ".bmpXYZ";  // 86 characters; the first 83 name a bitmap
    WriteBmp(name.substr(0, 83));
    ASSERT_EQ(AddBitmap(name.c_str()), S_OK);
    EXPECT_EQ(std::string(g_pBitmapList->name), name.substr(0, 83));
    // Removal is given the full 86 characters and still finds the entry, so it must cut the name
    // the same way as AddBitmap.
    EXPECT_EQ(RemoveBitmap(name.c_str()), S_OK);
}

TEST_F(MediaFolder, SearchTakesOnlyPlainRelativeNamesOfRegularFiles) {
    WriteBmp("ok.bmp");
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
    WriteBmp("sub/inner.bmp");
    // A pipe has a suitable name but is not a regular file, and opening one for reading can block
    // until a writer appears.
    ASSERT_EQ(mkfifo((dir + "/pipe.bmp").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((dir + "/folder.bmp").c_str(), 0700), 0);
    char path[MAX_PATH];
    EXPECT_EQ(FindMediaFile("ok.bmp", path, sizeof path, g_szMediaFolder), S_OK);
    // The folder and the name are joined with a backslash, even though the folder itself is
    // written with slashes.
    EXPECT_EQ(std::string(path), dir + "\\ok.bmp");
    EXPECT_EQ(FindMediaFile("sub\\inner.bmp", path, sizeof path, g_szMediaFolder), S_OK);
    // Both ".." names would lead to the existing ok.bmp, and so would the absolute path, so it is
    // the form of the name that gets them refused. The pipe and the folder are refused for their
    // file type.
    for (const std::string& name : {std::string("pipe.bmp"), std::string("folder.bmp"), std::string("..\\ok.bmp"),
                                    std::string("sub\\..\\ok.bmp"), dir + "/ok.bmp", std::string("C:\\ok.bmp"),
                                    std::string("")}) {
        EXPECT_EQ(FindMediaFile(name.c_str(), path, sizeof path, g_szMediaFolder), DDERR_NOTFOUND) << name;
    }
    // A candidate longer than the buffer is skipped, not cut.
    char small[8];
    // The folder has 21 characters, so with the separator, the name and the terminator the path
    // needs 29 bytes.
    EXPECT_EQ(FindMediaFile("ok.bmp", small, sizeof small, g_szMediaFolder), DDERR_NOTFOUND);
}

}  // namespace

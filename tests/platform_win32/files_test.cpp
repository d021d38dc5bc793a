// Path rules, files and memory-mapped files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/win32.h"

namespace {

// Each test gets its own temporary tree with mixed-case names, so lookups that ignore case or take
// backslashes have something to match on a case-sensitive file system.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // root is set only afterwards.
        char pattern[] = "/tmp/win32filesXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        ASSERT_EQ(system(("mkdir -p " + root + "/Menu/Sub " + root + "/folder").c_str()), 0);
        Write("/Menu/Sub/Bg.DDS", "background bytes");
        Write("/empty.bin", "");
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf " + root).c_str()), 0); }

    // Bypasses the functions under test, so the path needs its exact case and a leading slash. The
    // temporary stream closes at the end of the statement, which flushes the bytes to the file.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root + relative, std::ios::binary) << text;
    }
    // The caller closes the handle. Failure is INVALID_HANDLE_VALUE, not null.
    HANDLE Open(const std::string& path) {
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    std::string ReadAll(HANDLE file) {
        char buffer[64] = {};
        DWORD got = 0;
        EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
        return std::string(buffer, got);
    }

    std::string root;
};

TEST_F(FilesTest, BackslashesAndCaseResolvePerComponent) {
    // A separator after a file name treats the file as a folder, giving ERROR_PATH_NOT_FOUND; a
    // component that matches nothing, folder or file, gives ERROR_FILE_NOT_FOUND. The error field
    // is read only when opens is false.
    struct Case {
        const char* path;
        bool opens;
        DWORD error;
    } cases[] = {
        {"/Menu/Sub/Bg.DDS", true, 0},
        {"\\menu\\sub\\bg.dds", true, 0},
        {"/MENU\\SUB/bG.dDs", true, 0},
        {"\\menu\\sub\\bg.dds\\", false, ERROR_PATH_NOT_FOUND},
        {"\\menu\\missing\\bg.dds", false, ERROR_FILE_NOT_FOUND},
        {"\\menu\\sub\\bg.dd", false, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = root + c.path;
        HANDLE file = Open(path);
        if (c.opens) {
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            EXPECT_EQ(ReadAll(file), "background bytes");
            EXPECT_TRUE(CloseHandle(file));
        } else {
            EXPECT_EQ(file, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    EXPECT_EQ(PlatformResolvePath((root + "\\menu\\SUB\\bg.dds").c_str()), root + "/Menu/Sub/Bg.DDS");
    // A name that does not exist yet keeps its spelling, below the folders that do exist.
    EXPECT_EQ(PlatformResolvePath((root + "\\menu\\New.txt").c_str()), root + "/Menu/New.txt");
}

// Opening a folder is denied rather than reported missing, and a trailing backslash makes no
// difference here, unlike after a file name.
TEST_F(FilesTest, DirectoryIsNotAFile) {
    for (const char* dir : {"/folder", "\\FOLDER\\", "/menu"}) {
        SCOPED_TRACE(dir);
        EXPECT_EQ(Open(root + dir), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(GetFileAttributesA((root + "\\menu").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((root + "\\empty.BIN").c_str()), FILE_ATTRIBUTE_NORMAL);
    // INVALID_FILE_ATTRIBUTES has every bit set, so code testing just the directory bit would take
    // a missing path for a folder.
    EXPECT_EQ(GetFileAttributesA((root + "\\nothing").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, WriteSeekAndShortReadAtTheEnd) {
    std::string path = root + "\\menu\\scores.tmp";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    // Writing left the position at 10, and 10 - 4 = 6, so four bytes remain for a read that asks
    // for eight. A short read counts as success.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 6u);
    char buffer[8] = {};
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "6789");
    // At the end of the file a read still succeeds and reports 0 bytes; callers detect the end by
    // the count.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(got, 0u);
    // 10 - 11 = -1 lies before the start, so the seek is refused.
    EXPECT_EQ(SetFilePointer(file, -11, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NEGATIVE_SEEK);
    EXPECT_TRUE(CloseHandle(file));

    // Opening it again for writing reports that it existed; CREATE_NEW refuses it.
    file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The last error is set although the open succeeded, so success is judged by the handle.
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_EXISTS);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, MappedBytesEqualTheFileAndOutliveTheHandles) {
    // 70000 bytes pass the 64 KiB mark, so the view covers more than one allocation unit. The fill
    // i * 7 makes neighbouring bytes differ and repeats after 256, so a small shift would show in
    // the comparison.
    std::string data(70000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    Write("/Menu/archive.dat", data);
    HANDLE file = Open(root + "\\MENU\\ARCHIVE.DAT");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A size of 0, 0 takes the whole file. Unlike CreateFileA, failure here is null.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFileEx(mapping, FILE_MAP_READ, 0, 0, 0, nullptr);
    ASSERT_NE(view, nullptr);
    // The view keeps the mapping alive, so both handles can go before the bytes are compared.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(std::memcmp(view, data.data(), data.size()), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_ADDRESS);
}

TEST_F(FilesTest, MappingRefusals) {
    HANDLE empty = Open(root + "\\empty.bin");
    ASSERT_NE(empty, INVALID_HANDLE_VALUE);
    // A file of length zero has no bytes to map, so the refusal comes when the mapping is created,
    // not at the view.
    EXPECT_EQ(CreateFileMappingA(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_INVALID);
    EXPECT_TRUE(CloseHandle(empty));

    HANDLE file = Open(root + "\\menu\\sub\\bg.dds");
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // Bg.DDS holds 16 bytes, so 17 is one too many. Offset 4096 also lies past the end, yet the
    // alignment error is the one expected.
    struct Case {
        DWORD access, offsetLow;
        SIZE_T bytes;
        DWORD error;
    } cases[] = {
        {FILE_MAP_WRITE, 0, 0, ERROR_ACCESS_DENIED},     // read-only mapping
        {FILE_MAP_READ, 4096, 0, ERROR_MAPPED_ALIGNMENT}, // not on a 64 KiB boundary
        {FILE_MAP_READ, 0, 17, ERROR_ACCESS_DENIED},      // past the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapViewOfFile(mapping, c.access, 0, c.offsetLow, c.bytes), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // A read-only mapping cannot grow the file from 16 to 17 bytes, so the larger size fails.
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 17, nullptr), nullptr);
    // A file handle is not a mapping, nor the reverse.
    EXPECT_EQ(MapViewOfFile(file, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    DWORD got;
    char byte;
    EXPECT_FALSE(ReadFile(mapping, &byte, 1, &got, nullptr));
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
}

TEST(FileHandles, BadHandlesAndArgumentsFail) {
    char byte;
    // Starts at 5, so the first failing read has to reset it to 0.
    DWORD got = 5;
    for (HANDLE bad : {(HANDLE) nullptr, INVALID_HANDLE_VALUE, (HANDLE)(uintptr_t)0x7777}) {
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &got, nullptr));
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(CloseHandle(bad));
    }
    EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // 42 is no creation disposition. The path is a folder, yet the bad parameter is what gets
    // reported, not the access error for folders.
    EXPECT_EQ(CreateFileA("/tmp", GENERIC_READ, 0, nullptr, 42, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(FullPath, LexicalWithBackslashesAndFilePart) {
    char buffer[512];
    LPSTR filePart = nullptr;
    // The path is worked out as text: the two dots remove Resources without looking for it on
    // disk. On success the length leaves out the terminator, and filePart points into buffer.
    DWORD length = GetFullPathNameA("/data/game\\Resources\\..\\res.pak", sizeof buffer, buffer, &filePart);
    EXPECT_STREQ(buffer, "\\data\\game\\res.pak");
    EXPECT_EQ(length, std::strlen(buffer));
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "res.pak");

    // A path ending in a separator has no file part: the folder mode of the file system.
    GetFullPathNameA("/data/resources\\", sizeof buffer, buffer, &filePart);
    EXPECT_STREQ(buffer, "\\data\\resources\\");
    // filePart still held the earlier pointer, so null shows it is written in this case too.
    EXPECT_EQ(filePart, nullptr);

    // Too small a buffer: the size needed, terminator included.
    EXPECT_EQ(GetFullPathNameA("/abc", 4, buffer, &filePart), 5u);
    EXPECT_EQ(GetFullPathNameA("", sizeof buffer, buffer, &filePart), 0u);
    // 260 is an upper limit; the check stops at the terminator, so the two bytes of the short
    // string are enough.
    EXPECT_TRUE(IsBadStringPtrA(nullptr, 260));
    EXPECT_FALSE(IsBadStringPtrA("x", 260));
}

TEST(ModulePath, TheExecutableWithBackslashes) {
    char buffer[1024];
    DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    std::string path(buffer, length);
    EXPECT_EQ(path.find('/'), std::string::npos);
    EXPECT_EQ(path.substr(path.find_last_of('\\') + 1), "test_platform_win32");
    // Cutting at the last backslash gives a folder the file functions find again.
    std::string folder = path.substr(0, path.find_last_of('\\'));
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), FILE_ATTRIBUTE_DIRECTORY);

    char small[8];
    // Eight bytes hold seven characters and the terminator. Returning the full buffer size, 8,
    // marks truncation, as a complete path returns its length without the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 8u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), path.substr(0, 7));
}

}  // namespace

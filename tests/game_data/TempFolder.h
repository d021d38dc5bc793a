// A fresh folder below the build tree for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Gives a test an empty folder for as long as the object lives, with whole-file reads and writes
// of bytes. Two live objects of one name would share a folder and delete it under each other.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : m_Path(std::filesystem::path(BRINEWAR_BINARY_DIR) / "game_data_tmp" / name)
    {
        // Clears what an interrupted run left behind, since create_directories keeps existing
        // contents.
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_Path); }

    std::string File(const std::string& name) const { return (m_Path / name).string(); }
    const std::filesystem::path& Path() const { return m_Path; }

    static std::vector<unsigned char> Read(const std::string& path)
    {
        // A file that cannot be opened reads as empty.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const void* data, size_t size)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

private:
    std::filesystem::path m_Path;
};

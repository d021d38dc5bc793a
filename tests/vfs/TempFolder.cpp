/*
 * Creates a uniquely named folder, fills it with files on request, and deletes the tree on
 * destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vfs_test_XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_Path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which would end the program
    // inside a destructor.
    std::filesystem::remove_all(m_Path, ec);
}

std::string TempFolder::Write(const std::string& relative, const std::vector<uint8_t>& data) const {
    const std::filesystem::path path = std::filesystem::path(m_Path) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return path.string();
}

// No terminator is written, so "" makes an empty file.
std::string TempFolder::Write(const std::string& relative, const std::string& text) const {
    return Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

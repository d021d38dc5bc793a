// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }
    // Writes `data` to Path()/relative, making the folders on the way.
    std::string Write(const std::string& relative, const std::vector<uint8_t>& data) const;
    std::string Write(const std::string& relative, const std::string& text) const;

private:
    std::string m_Path;
};

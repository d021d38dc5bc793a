// Archive bytes laid out by hand, for the cases the archive tool never writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

struct RawEntry {
    std::string name;  // copied into the 35-byte field; 35 characters leave no terminator
    bool isDirectory;
    uint32_t size;
    uint32_t offset;
};

struct RawArchive {
    std::vector<RawEntry> entries;
    std::vector<uint8_t> data;
    bool hasFilter = false;
    GUID filter{};
    std::vector<uint8_t> params;

    // Header, filter block, plain directory and data; directorySize replaces the directory size
    // field (and the bytes kept) when not ~0.
    std::vector<uint8_t> Bytes(uint32_t directorySize = ~0u) const;
};

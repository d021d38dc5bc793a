/*
 * Assembles an archive image in memory from entries the test fills in freely. Directory records
 * are built first, because the header in front of them needs their total size. Entry sizes and
 * offsets are copied unchecked, so a test can describe a broken archive.
 */
#include "RawArchive.h"

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> RawArchive::Bytes(uint32_t directorySize) const {
    std::vector<uint8_t> directory;
    for (const RawEntry& entry : entries) {
        // A 48-byte record: name from 0, folder flag at 35, size at 40, offset at 44, and zeros
        // elsewhere.
        uint8_t field[48] = {};
        memcpy(field, entry.name.data(), std::min<size_t>(entry.name.size(), 35));
        field[35] = entry.isDirectory ? 1 : 0;
        memcpy(field + 40, &entry.size, 4);
        memcpy(field + 44, &entry.offset, 4);
        directory.insert(directory.end(), field, field + 48);
    }
    // Growing pads with zeros and shrinking may cut a record: 50 keeps one record and two bytes
    // more.
    if (directorySize != ~0u) directory.resize(directorySize);
    const uint32_t blockSize = hasFilter ? 20 + static_cast<uint32_t>(params.size()) : 0;
    std::vector<uint8_t> out = {'M', 'e', 'l', 'k', 'V', 'F', 'S', 0};
    // Offset of the directory: 24 header bytes plus the filter block, so five parameter bytes give
    // 24 + 20 + 5 = 49.
    Put32(&out, 24 + blockSize);
    Put32(&out, static_cast<uint32_t>(directory.size()));
    Put32(&out, hasFilter ? 1 : 0);
    Put32(&out, 0);
    if (hasFilter) {
        const uint8_t* id = reinterpret_cast<const uint8_t*>(&filter);
        out.insert(out.end(), id, id + 16);
        Put32(&out, static_cast<uint32_t>(params.size()));
        out.insert(out.end(), params.begin(), params.end());
    }
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

/*
 * Maps a filter GUID to a new decoder by comparing all 16 bytes; a GUID that matches neither
 * constant gives null, which the caller has to test before using the result.
 */
#include <cstring>

#include "vfs/IFilter.h"
#include "vfs/LAchiverDecoder.h"
#include "vfs/LCryptoDecoder.h"

namespace MelkVFS {

const GUID kLzmaFilterId = {0x0938efdb, 0x3c6e, 0x48de, {0x91, 0x3f, 0x87, 0x50, 0x07, 0xb8, 0x41, 0x1b}};
const GUID kCryptoFilterId = {0x21d3c3d1, 0x6760, 0x4646, {0x83, 0x6c, 0x82, 0xb9, 0x54, 0xd7, 0x54, 0xe8}};

IDecodeFilter* CreateDecodeFilter(const GUID* id, const SFilterSettings& settings) {
    if (memcmp(id, &kLzmaFilterId, sizeof(GUID)) == 0) return new LAchiverDecoder(settings);
    if (memcmp(id, &kCryptoFilterId, sizeof(GUID)) == 0) return new LCryptoDecoder(settings);
    return nullptr;
}

}  // namespace MelkVFS

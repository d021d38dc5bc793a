// Undoes a repeating-key XOR; the key restarts for every member and for the directory. The same
// operation encodes, so the archive tool uses it too.
#pragma once

#include <string>

#include "vfs/CExtensionList.h"
#include "vfs/IFilter.h"

namespace MelkVFS {

class LCryptoDecoder : public IDecodeFilter {
public:
    explicit LCryptoDecoder(const SFilterSettings& settings);

    const GUID* GetFilterId() const override { return &kCryptoFilterId; }
    u32 Decode(const char* name, const u8* src, u32 srcSize, u8* dst, u32* dstSize) override;
    bool IsApplicable(const char* name) const override;
    // The crypto filter applies to every member whatever the archive lists.
    void SetParams(const u8*, u32) override {}

private:
    std::string m_Key;
    CExtensionList m_Extensions;
};

}  // namespace MelkVFS

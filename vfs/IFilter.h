// Decode filters: an archive names one by GUID in its header; it turns the stored directory and
// the stored bytes of the members it applies to back into their plain form.
#pragma once

#include "vfs/FilterSettings.h"
#include "vfs/VfsTypes.h"

namespace MelkVFS {

// Decode reports this size for a stream that cannot be decoded at all (too short to hold its
// header, or announcing more than 32 bits of output); the file system refuses it like any size
// above kMaxDecodedSize.
const u32 kUndecodableSize = 0xFFFFFFFFu;

class IFilter {
public:
    virtual const GUID* GetFilterId() const = 0;
    // With *dstSize below the number of bytes the decode produces: writes that number to
    // *dstSize, returns 0 and leaves dst alone. Otherwise decodes into dst and returns the
    // number of bytes produced. name is the member's stored name, or null for the directory.
    virtual u32 Decode(const char* name, const u8* src, u32 srcSize, u8* dst, u32* dstSize) = 0;
    // True for the directory (null) and for the names the filter's extension list selects.
    virtual bool IsApplicable(const char* name) const = 0;
    virtual ~IFilter() = 0;
};

inline IFilter::~IFilter() {}

class IDecodeFilter : public IFilter {
public:
    ~IDecodeFilter() override {}
    // Receives the archive's parameter block exactly as stored (scrambled).
    virtual void SetParams(const u8* data, u32 size) = 0;
};

extern const GUID kLzmaFilterId;    // {0938efdb-3c6e-48de-913f-875007b8411b}
extern const GUID kCryptoFilterId;  // {21d3c3d1-6760-4646-836c-82b954d754e8}

// A new filter of the kind the GUID names, or null when none does. The caller owns it.
IDecodeFilter* CreateDecodeFilter(const GUID* id, const SFilterSettings& settings = SFilterSettings::Defaults());

}  // namespace MelkVFS

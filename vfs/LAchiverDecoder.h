// Decompresses LZMA-alone streams: a properties byte, a 32-bit dictionary size, a 64-bit
// unpacked size (only sizes that fit 32 bits are accepted), then raw LZMA data. The liblzma
// decoder state is the work area, kept from one member to the next.
#pragma once

#include <lzma.h>

#include "vfs/CExtensionList.h"
#include "vfs/IFilter.h"

namespace MelkVFS {

const u32 kLzmaHeaderSize = 13;

class LAchiverDecoder : public IDecodeFilter {
public:
    explicit LAchiverDecoder(const SFilterSettings& settings);
    ~LAchiverDecoder() override;

    const GUID* GetFilterId() const override { return &kLzmaFilterId; }
    u32 Decode(const char* name, const u8* src, u32 srcSize, u8* dst, u32* dstSize) override;
    bool IsApplicable(const char* name) const override;
    void SetParams(const u8* data, u32 size) override { m_Extensions.Set(data, size); }

    // The literal context, literal position and position bits of the last valid properties byte.
    u32 GetLc() const { return m_lc; }
    u32 GetLp() const { return m_lp; }
    u32 GetPb() const { return m_pb; }
    // Bytes of the probability model for those settings; 0 until a valid properties byte came.
    u32 GetWorkAreaSize() const;

private:
    // A byte of 225 or more keeps the previous settings.
    void SetProperties(u8 d);
    bool Run(const u8* header, const u8* data, u32 dataSize, u8* dst, u32 capacity);

    lzma_stream m_Stream;
    u32 m_lc = 0;
    u32 m_lp = 0;
    u32 m_pb = 0;
    bool m_bHasProperties = false;
    CExtensionList m_Extensions;
};

}  // namespace MelkVFS

// An Ogg Vorbis file held in memory, read by vorbisfile through the callbacks below.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

struct MemorySource {
    const uint8_t* m_pBase;
    const uint8_t* m_pCursor;
    uint32_t m_nSize;
};

size_t MemorySourceRead(void* buffer, size_t itemSize, size_t itemCount, void* source);
// Every target must lie inside the data: at least 0, below the size (the size itself for SEEK_END).
int MemorySourceSeek(void* source, ogg_int64_t offset, int whence);
int MemorySourceClose(void* source);
long MemorySourceTell(void* source);

extern const ov_callbacks kMemorySourceCallbacks;

// Opens `decoder` over the source and checks that it is a stream the mixer can play (1 or 2
// channels, a positive rate). On failure nothing is left open.
bool OpenMemoryDecoder(MemorySource* source, OggVorbis_File* decoder, int* channels, long* rate);

/*
 * Lets vorbisfile treat a memory block as a seekable file. The callbacks share one MemorySource
 * and move its cursor between the base and the end of the data. The decoder keeps the source
 * pointer, so source and data must outlive it.
 */
#include "audio/MemorySource.h"

#include <cstdio>
#include <cstring>

size_t MemorySourceRead(void* buffer, size_t itemSize, size_t itemCount, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    const size_t left = s->m_nSize - static_cast<size_t>(s->m_pCursor - s->m_pBase);
    size_t bytes = itemSize * itemCount;
    // With size 100 and the cursor at 90, a request for 4096 copies 10; the next returns 0, which
    // vorbisfile takes as the end.
    if (bytes > left) bytes = left;
    std::memcpy(buffer, s->m_pCursor, bytes);
    s->m_pCursor += bytes;
    return bytes;
}

int MemorySourceSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    ogg_int64_t target;
    switch (whence) {
        case SEEK_SET: target = offset; break;
        case SEEK_CUR: target = (s->m_pCursor - s->m_pBase) + offset; break;
        case SEEK_END: target = static_cast<ogg_int64_t>(s->m_nSize) + offset; break;
        default: return -1;
    }
    // With size 100, SEEK_SET accepts 0 to 99, while SEEK_END with offset 0 reaches 100, so that a
    // following tell yields the length.
    const ogg_int64_t limit = whence == SEEK_END ? s->m_nSize : static_cast<ogg_int64_t>(s->m_nSize) - 1;
    if (target < 0 || target > limit) return -1;
    s->m_pCursor = s->m_pBase + target;
    return 0;
}

int MemorySourceClose(void* source) {
    auto* s = static_cast<MemorySource*>(source);
    // Frees nothing: the memory stays the caller's.
    s->m_pCursor = s->m_pBase;
    return 0;
}

long MemorySourceTell(void* source) {
    auto* s = static_cast<MemorySource*>(source);
    return static_cast<long>(s->m_pCursor - s->m_pBase);
}

const ov_callbacks kMemorySourceCallbacks = {MemorySourceRead, MemorySourceSeek, MemorySourceClose,
                                             MemorySourceTell};

bool OpenMemoryDecoder(MemorySource* source, OggVorbis_File* decoder, int* channels, long* rate) {
    if (!source->m_pBase || source->m_nSize == 0) return false;
    if (ov_open_callbacks(source, decoder, nullptr, 0, kMemorySourceCallbacks) < 0) return false;
    const vorbis_info* info = ov_info(decoder, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
        // The decoder is open by now, so it must be cleared; the outputs stay unwritten.
        ov_clear(decoder);
        return false;
    }
    *channels = info->channels;
    *rate = info->rate;
    return true;
}

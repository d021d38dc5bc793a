/*
 * Decodes a stream straight into the locked memory of a new DirectSound buffer. The sample total
 * fixes the buffer size, then a loop reads until the buffer is full, the stream ends or errors
 * pile up. The caller owns the returned buffer and must release it.
 */
#include "audio/DecodeSound.h"

#include <algorithm>

#include "audio/MemorySource.h"

namespace {

const int kReadBytes = 4096;
// A stream that keeps failing is cut there rather than read forever.
const int kMaxReadErrors = 8;

}  // namespace

IDirectSoundBuffer* DecodeSound(IDirectSound* device, const void* data, uint32_t size, DWORD flags) {
    MemorySource source{static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data), size};
    OggVorbis_File decoder;
    int channels = 0;
    long rate = 0;
    if (!OpenMemoryDecoder(&source, &decoder, &channels, &rate)) return nullptr;
    const ogg_int64_t samples = ov_pcm_total(&decoder, -1);
    // Kept in 64 bits so that the size is checked against DSBSIZE_MAX before it is narrowed. One
    // second of 44100 Hz stereo gives 44100 * 2 * 2 = 176400 bytes. An error from ov_pcm_total is
    // negative and fails the samples test.
    const ogg_int64_t bytes = samples * channels * 2;
    IDirectSoundBuffer* buffer = nullptr;
    if (samples > 0 && bytes <= DSBSIZE_MAX) {
        WAVEFORMATEX format{WAVE_FORMAT_PCM,
                            static_cast<WORD>(channels),
                            static_cast<DWORD>(rate),
                            static_cast<DWORD>(rate * channels * 2),
                            static_cast<WORD>(channels * 2),
                            16,
                            0};
        DSBUFFERDESC desc{36, flags, static_cast<DWORD>(bytes), 0, &format, GUID_NULL};
        if (FAILED(device->CreateSoundBuffer(&desc, &buffer, nullptr))) buffer = nullptr;
    }
    void* locked = nullptr;
    DWORD lockedBytes = 0;
    if (buffer && FAILED(buffer->Lock(0, 0, &locked, &lockedBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER))) {
        buffer->Release();
        buffer = nullptr;
    }
    if (buffer) {
        char* cursor = static_cast<char*>(locked);
        DWORD written = 0;
        int errors = 0;
        int section = 0;
        while (written < lockedBytes && errors < kMaxReadErrors) {
            // Caps the last read at the space left: with 10000 bytes locked and 8192 written, ask
            // is 1808.
            const int ask = static_cast<int>(std::min<DWORD>(kReadBytes, lockedBytes - written));
            const long got = ov_read(&decoder, cursor, ask, 0, 2, 1, &section);
            if (got == 0) break;
            if (got < 0) {  // a hole in the stream: nothing was written
                ++errors;
                continue;
            }
            // Only errors in a row count towards the limit.
            errors = 0;
            cursor += got;
            written += static_cast<DWORD>(got);
        }
        buffer->Unlock(locked, written, nullptr, 0);
    }
    // Also reached without a buffer. The decoder points at the local source, so it must be closed
    // before returning.
    ov_clear(&decoder);
    return buffer;
}

// Decoding a whole Ogg Vorbis file into one secondary buffer, as static sounds and 3D sets hold it.
#pragma once

#include <cstdint>

#include "platform/dsound.h"

// A buffer of `flags` holding every sample of the data (read only here), 16-bit at the stream's
// rate and channels; null when the data is no playable stream or the device refuses the buffer.
IDirectSoundBuffer* DecodeSound(IDirectSound* device, const void* data, uint32_t size, DWORD flags);

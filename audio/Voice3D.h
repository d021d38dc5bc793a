// One voice of a 3D set: a duplicate of the set's buffer, placed in space through its 3D buffer.
#pragma once

#include "platform/dsound.h"

class Sound3DSet;

struct Voice3D {
    // A duplicate of the set's buffer at the minimum distance 10 and the maximum distance 1000,
    // both waiting for the listener's commit; null when the device gives no 3D duplicate.
    static Voice3D* Create(Sound3DSet* set);
    ~Voice3D();

    // From the beginning.
    void Play(bool loop);

    IDirectSoundBuffer* m_pBuffer = nullptr;
    IDirectSound3DBuffer* m_p3DBuffer = nullptr;
    Sound3DSet* m_pSet = nullptr;
};

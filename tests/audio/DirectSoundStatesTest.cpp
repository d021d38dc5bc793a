// What the DirectSound stand-in reports of its live buffers: the sample block each shares with
// its duplicates, the volume it carries and whether it plays, looping or not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dsound.h"

namespace {

// SetVolume on a DirectSound buffer needs DSBCAPS_CTRLVOLUME; without it the call is refused with
// DSERR_CONTROLUNAVAIL.
const DWORD kFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_LOCSOFTWARE;

struct Device {
    Device() {
        // Set before the device exists and cleared only after its release, so the device spends
        // its whole life in manual mode.
        DirectSoundSetManualMixing(true);
        EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
        EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    ~Device() {
        ds->Release();
        DirectSoundSetManualMixing(false);
    }
    // The caller owns the returned reference. A failed creation is recorded but does not stop the
    // test.
    IDirectSoundBuffer* Make() {
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        // 4410 bytes at 2 bytes per mono frame are 2205 frames, or 100 ms at 22050 Hz.
        DSBUFFERDESC desc{sizeof(DSBUFFERDESC), kFlags, 4410, 0, &format, GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        return buffer;
    }
    IDirectSound* ds = nullptr;
};

}  // namespace

TEST(DirectSoundStates, EachLiveBufferWithItsSoundVolumeAndPlay)
{
    Device device;
    // Baseline count: the checks index from here, relying on new buffers being listed last, in
    // creation order.
    const size_t before = DirectSoundBufferStates().size();
    IDirectSoundBuffer* first = device.Make();
    IDirectSoundBuffer* second = device.Make();
    // In hundredths of a decibel, so -25 dB. Set before duplicating, because the copy is expected
    // to start with it.
    ASSERT_EQ(second->SetVolume(-2500), DS_OK);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(device.ds->DuplicateSoundBuffer(second, &copy), DS_OK);
    ASSERT_EQ(first->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(copy->Play(0, 0, 0), DS_OK);

    std::vector<DirectSoundBufferState> states = DirectSoundBufferStates();
    ASSERT_EQ(states.size(), before + 3);
    // Points into the vector, so it must not be used once states is reassigned below.
    const DirectSoundBufferState* s = &states[before];
    EXPECT_LT(s[0].sound, s[1].sound) << "numbered in the order made";
    EXPECT_EQ(s[2].sound, s[1].sound) << "a duplicate is the same sound";
    EXPECT_EQ(s[0].volume, 0);
    EXPECT_EQ(s[1].volume, -2500);
    EXPECT_EQ(s[2].volume, -2500) << "a duplicate carries its original's volume";
    EXPECT_TRUE(s[0].playing && s[0].looping);
    EXPECT_FALSE(s[1].playing);
    EXPECT_TRUE(s[2].playing && !s[2].looping);

    ASSERT_EQ(first->Stop(), DS_OK);
    // The original goes first: its duplicate must outlive it, moving from before + 2 to before +
    // 1.
    second->Release();
    states = DirectSoundBufferStates();
    ASSERT_EQ(states.size(), before + 2) << "a released buffer is gone";
    EXPECT_FALSE(states[before].playing);
    EXPECT_EQ(states[before + 1].volume, -2500);
    first->Release();
    copy->Release();
    EXPECT_EQ(DirectSoundBufferStates().size(), before);
}

// The DirectSound stand-in, mixed by hand: gains, looping, locks, notifications and duplicates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dsound.h"

namespace {

// The controls the tests use must be asked for at creation. RefusesWhatTheBufferCannotDo passes
// fewer flags to see the others refused.
const DWORD kFlags = DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE;

// Derives the dependent fields: Pcm(44100, 2) has a block of 2 * 16 / 8 = 4 bytes and 176400 bytes
// per second.
WAVEFORMATEX Pcm(DWORD rate, WORD channels, WORD bits = 16) {
    const WORD block = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

// A zero timeout polls without blocking. The events here are auto-reset, so a true answer also
// clears the event, and a second call is false until it is signalled again.
bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

class DirectSoundMixer : public ::testing::Test {
protected:
    // Manual mixing is switched on before the device is created, so that the tests decide when the
    // cursors move. The primary is set to 44100 Hz stereo, and the frame counts in the tests rest
    // on that rate.
    void SetUp() override {
        DirectSoundSetManualMixing(true);
        ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
        ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
        DSBUFFERDESC desc{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
        ASSERT_EQ(ds_->CreateSoundBuffer(&desc, &primary_, nullptr), DS_OK);
        WAVEFORMATEX out = Pcm(44100, 2);
        ASSERT_EQ(primary_->SetFormat(&out), DS_OK);
    }
    // Manual mixing is switched off again after the device is gone, since DirectSoundDevice below
    // needs the real output.
    void TearDown() override {
        if (primary_) primary_->Release();
        if (ds_) ds_->Release();
        DirectSoundSetManualMixing(false);
    }

    // A 16-bit buffer holding `samples` (interleaved for the format's channels).
    IDirectSoundBuffer* Make(const std::vector<int16_t>& samples, WAVEFORMATEX format, DWORD flags = kFlags) {
        // The descriptor takes the size in bytes, two per sample. The caller owns the returned
        // buffer and must release it, or it would go on sounding in later mixes of the same test.
        DSBUFFERDESC desc{36, flags, static_cast<DWORD>(samples.size() * 2), 0, &format, GUID_NULL};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(ds_->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        void* p = nullptr;
        DWORD n = 0;
        EXPECT_EQ(buffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        std::memcpy(p, samples.data(), n);
        EXPECT_EQ(buffer->Unlock(p, n, nullptr, 0), DS_OK);
        return buffer;
    }

    // Each frame is two samples, so frame i is at out[2 * i] on the left and out[2 * i + 1] on the
    // right. Every call continues from where the last one left the play cursors.
    std::vector<int16_t> Mix(DWORD frames) {
        std::vector<int16_t> out(frames * 2);
        EXPECT_EQ(DirectSoundMix(ds_, out.data(), frames), DS_OK);
        return out;
    }

    IDirectSound* ds_ = nullptr;
    IDirectSoundBuffer* primary_ = nullptr;
};

// Frame i holds (i + 1) * 100 on the first channel and its negative on the others. No frame is
// zero, so silence and overwritten samples stand out. Up to 327 frames fit in 16 bits.
std::vector<int16_t> Ramp(int frames, int channels) {
    std::vector<int16_t> v;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) v.push_back(static_cast<int16_t>((i + 1) * 100 * (c ? -1 : 1)));
    }
    return v;
}

TEST_F(DirectSoundMixer, VolumeAndPanScaleEachChannelInHundredthsOfADecibel) {
    // A gain is 10 ^ (hundredths / 2000): -2000 gives 0.1 and -600 gives 0.501. A positive pan
    // lowers only the left channel and a negative one only the right. Volume and pan add up, so
    // volume -2000 with pan 2000 puts the left at -4000, which is 0.01.
    struct Case {
        LONG volume, pan;
        double left, right;
    } cases[] = {
        {0, 0, 1.0, 1.0},          {-2000, 0, 0.1, 0.1},     {-600, 0, 0.501, 0.501},
        {DSBVOLUME_MIN, 0, 0, 0},  {0, 2000, 0.1, 1.0},      {0, -4000, 1.0, 0.01},
        {-2000, 2000, 0.01, 0.1},  {0, DSBPAN_LEFT, 1.0, 0}, {0, DSBPAN_RIGHT, 0, 1.0},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* b = Make(std::vector<int16_t>(2000, 20000), Pcm(44100, 2));
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        ASSERT_EQ(b->SetPan(c.pan), DS_OK);
        ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        std::vector<int16_t> out = Mix(64);
        // Samples 20 and 21 are the left and right of frame 10. The tolerance is 0.2 percent of
        // 20000 plus one for rounding, 41 in all.
        EXPECT_NEAR(out[20], 20000 * c.left, 20000 * 0.002 + 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[21], 20000 * c.right, 20000 * 0.002 + 1) << c.volume << " " << c.pan;
        b->Release();
    }
}

TEST_F(DirectSoundMixer, RefusesWhatTheBufferCannotDo) {
    IDirectSoundBuffer* b = Make(std::vector<int16_t>(200, 0), Pcm(44100, 2), DSBCAPS_CTRLVOLUME);
    // Volume runs from -10000 to 0, so 1 and -10001 are each one step outside. The pan of 0 would
    // be in range, but is refused because this buffer was made without pan control.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(0), DSERR_CONTROLUNAVAIL);
    void* notify = nullptr;
    EXPECT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &notify), E_NOINTERFACE);
    b->Release();

    WAVEFORMATEX format = Pcm(44100, 2);
    IDirectSoundBuffer* none = nullptr;
    // Two bytes cannot hold even one 4-byte stereo frame. The six-channel buffer below has a size
    // of 100 whole 12-byte frames, so there the format is what gets refused.
    DSBUFFERDESC tiny{36, kFlags, 2, 0, &format, GUID_NULL};
    EXPECT_EQ(ds_->CreateSoundBuffer(&tiny, &none, nullptr), DSERR_INVALIDPARAM);
    WAVEFORMATEX six = Pcm(44100, 6);
    DSBUFFERDESC surround{36, kFlags, 1200, 0, &six, GUID_NULL};
    EXPECT_EQ(ds_->CreateSoundBuffer(&surround, &none, nullptr), DSERR_BADFORMAT);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DirectSoundMixer, LoopingWrapsAndAOneShotStopsAtItsEnd) {
    IDirectSoundBuffer* loop = Make(Ramp(100, 2), Pcm(44100, 2));
    ASSERT_EQ(loop->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // 250 frames over a 100-frame buffer wrap twice and end at frame 50, hence the play cursor at
    // 50 * 4 = 200 bytes.
    std::vector<int16_t> out = Mix(250);
    for (int i = 0; i < 250; ++i) ASSERT_EQ(out[2 * i], (i % 100 + 1) * 100) << i;
    DWORD status = 0;
    loop->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    DWORD play = 0;
    loop->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 50u * 4);
    loop->Release();

    IDirectSoundBuffer* once = Make(Ramp(100, 2), Pcm(44100, 2));
    ASSERT_EQ(once->Play(0, 0, 0), DS_OK);
    out = Mix(150);
    // The last frame, number 99, carries 100 * 100 = 10000, and the very next one must be silent.
    // With the end reached inside the mix, the status drops to 0 without a call to Stop.
    EXPECT_EQ(out[2 * 99], 10000);
    EXPECT_EQ(out[2 * 100], 0);
    once->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    once->Release();
}

TEST_F(DirectSoundMixer, MonoAtHalfTheRateIsSpreadOverBothChannelsAndTakesTwiceAsLong) {
    IDirectSoundBuffer* b = Make(std::vector<int16_t>(100, 8000), Pcm(22050, 1));
    b->Play(0, 0, 0);
    std::vector<int16_t> out = Mix(300);
    // 100 frames at 22050 Hz fill 200 frames at 44100 Hz. Checking 198 and 201 instead of the
    // exact border leaves room for how the resampler rounds there.
    EXPECT_EQ(out[2 * 150], 8000);
    EXPECT_EQ(out[2 * 150 + 1], 8000);
    EXPECT_EQ(out[2 * 198], 8000);
    EXPECT_EQ(out[2 * 201], 0);
    b->Release();
}

TEST_F(DirectSoundMixer, LockPastTheEndWrapsAndUnlockKeepsWhatWasNotWritten) {
    IDirectSoundBuffer* b = Make(Ramp(16, 2), Pcm(44100, 2));  // 64 bytes
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // 16 bytes from offset 56 of 64 pass the end: the first part is bytes 56 to 63, the second
    // bytes 0 to 7.
    ASSERT_EQ(b->Lock(56, 16, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 8u);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(n2, 8u);
    std::memset(p1, 0, n1);
    std::memset(p2, 0, n2);
    // Only four bytes of the second part are said to be written.
    ASSERT_EQ(b->Unlock(p1, n1, p2, 4), DS_OK);

    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 64u);
    EXPECT_EQ(p2, nullptr);
    std::vector<int16_t> now(static_cast<int16_t*>(p1), static_cast<int16_t*>(p1) + 32);
    // This lock was for reading, so it is closed with zero bytes written.
    b->Unlock(p1, 0, nullptr, 0);
    std::vector<int16_t> expected = Ramp(16, 2);
    expected[0] = expected[1] = 0;             // first frame: written through the wrap
    // Bytes 56 to 63 are samples 28 to 31, which are frames 14 and 15.
    for (int i = 28; i < 32; ++i) expected[i] = 0;  // last two frames
    EXPECT_EQ(now, expected);

    // Three refusals: a length of 65 exceeds the 64-byte buffer; 60 + 8 passes the end while no
    // second pointer is given for the wrapped part; and &n1 is no pointer that Lock handed out.
    EXPECT_EQ(b->Lock(0, 65, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(60, 8, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Unlock(&n1, 4, nullptr, 0), DSERR_INVALIDPARAM);
    b->Release();
}

TEST_F(DirectSoundMixer, NotificationsFireWhenTheCursorPassesTheirOffsetsAndOnStop) {
    IDirectSoundBuffer* b = Make(std::vector<int16_t>(400, 1), Pcm(44100, 2));  // 200 frames, 800 bytes
    void* raw = nullptr;
    ASSERT_EQ(b->QueryInterface(IID_IDirectSoundNotify, &raw), DS_OK);
    auto* notify = static_cast<IDirectSoundNotify*>(raw);
    HANDLE start = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE middle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // Offsets are in bytes, so 400 is the start of frame 100, and offset 0 is reached when the
    // cursor wraps after frame 199.
    DSBPOSITIONNOTIFY positions[3] = {{0, start}, {400, middle}, {DSBPN_OFFSETSTOP, stop}};
    ASSERT_EQ(notify->SetNotificationPositions(3, positions), DS_OK);
    // The buffer's last byte is 799, so 800 is the first offset outside it.
    DSBPOSITIONNOTIFY outside{800, start};
    EXPECT_EQ(notify->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);

    b->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(notify->SetNotificationPositions(3, positions), DSERR_INVALIDCALL);
    EXPECT_FALSE(IsSet(start)) << "starting on an offset is not passing it";
    // 99 frames bring the cursor to byte 396, and one more to 400, where the event is due. The
    // same two steps are then repeated up to the wrap, at frames 199 and 200.
    Mix(99);
    EXPECT_FALSE(IsSet(middle));
    Mix(1);
    EXPECT_TRUE(IsSet(middle));
    Mix(99);
    EXPECT_FALSE(IsSet(start));
    Mix(1);
    EXPECT_TRUE(IsSet(start));
    EXPECT_FALSE(IsSet(stop));
    b->Stop();
    EXPECT_TRUE(IsSet(stop));
    b->Stop();
    EXPECT_FALSE(IsSet(stop)) << "only a playing buffer stops";

    // The cursor had just wrapped to 0 when the buffer was stopped, so this run plays all 200
    // frames, passes the middle and ends within the 250 mixed.
    b->Play(0, 0, 0);
    Mix(250);
    EXPECT_TRUE(IsSet(middle));
    EXPECT_TRUE(IsSet(stop)) << "the end of a one-shot";
    notify->Release();
    b->Release();
    for (HANDLE e : {start, middle, stop}) CloseHandle(e);
}

TEST_F(DirectSoundMixer, DuplicatesShareSamplesButNotPlayState) {
    IDirectSoundBuffer* original = Make(std::vector<int16_t>(200, 1000), Pcm(44100, 2));
    // The copy takes over the volume at the time of duplication. Raising it on the copy afterwards
    // must leave the original at -2000, a gain of 0.1, as the mix below shows.
    original->SetVolume(-2000);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(ds_->DuplicateSoundBuffer(original, &copy), DS_OK);
    LONG volume = 0;
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -2000);
    copy->SetVolume(0);

    // Written through the original after the copy was made: both play it.
    void* p = nullptr;
    DWORD n = 0;
    original->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    for (DWORD i = 0; i < n / 2; ++i) static_cast<int16_t*>(p)[i] = 5000;
    original->Unlock(p, n, nullptr, 0);

    copy->Play(0, 0, 0);
    DWORD status = 0;
    original->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(Mix(10)[0], 5000);
    original->Play(0, 0, 0);
    // The copy adds 5000 at full volume and the original 5000 * 0.1 = 500.
    EXPECT_EQ(Mix(10)[0], 5000 + 500);

    // A released buffer falls silent; its samples live on in the copy.
    original->Release();
    EXPECT_EQ(Mix(10)[0], 5000);
    copy->Release();
}

// The disk driver writes what the device plays: the mixer's output reaches SDL.
TEST(DirectSoundDevice, PlaysThroughSdlIntoTheDiskDriversFile) {
    const std::string path = std::string(BRINEWAR_BINARY_DIR) + "/audio_disk_test.raw";
    std::remove(path.c_str());
    // The value is copied into a string before setenv, which may invalidate the pointer that
    // getenv returned. The variables are set before the device is created, so that SDL finds them
    // when it opens the audio output.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    DSBUFFERDESC pdesc{36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr, GUID_NULL};
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&pdesc, &primary, nullptr), DS_OK);
    WAVEFORMATEX out = Pcm(44100, 2);
    ASSERT_EQ(primary->SetFormat(&out), DS_OK);
    WAVEFORMATEX format = Pcm(44100, 2);
    DSBUFFERDESC desc{36, kFlags, 4000, 0, &format, GUID_NULL};
    IDirectSoundBuffer* b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr), DS_OK);
    void* p = nullptr;
    DWORD n = 0;
    b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    // Opposite signs on left and right would reveal swapped channels or a read that is off by one
    // sample.
    for (DWORD i = 0; i < n / 2; ++i) static_cast<int16_t*>(p)[i] = (i % 2) ? -1234 : 1234;
    b->Unlock(p, n, nullptr, 0);
    b->Play(0, 0, DSBPLAY_LOOPING);

    std::vector<char> bytes;
    // Nothing signals when the file has grown, so it is reread every 10 ms for up to 1000 tries.
    // 32768 bytes are 8192 frames, about 0.19 s of sound.
    for (int tries = 0; tries < 1000 && bytes.size() < 32768; ++tries) {
        Sleep(10);
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    b->Release();
    primary->Release();
    ds->Release();
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    std::remove(path.c_str());

    // The size is asserted only after the buffers, the device, the driver variable and the file
    // have been dealt with, because a fatal assertion leaves the test at once.
    ASSERT_GE(bytes.size(), 32768u);
    int16_t last[2];
    // Offset 32764 is a multiple of 4, so these are the left and right of one frame. Taking a late
    // frame means that silence written before Play does not disturb the check.
    std::memcpy(last, bytes.data() + 32768 - 4, 4);
    EXPECT_EQ(last[0], 1234);
    EXPECT_EQ(last[1], -1234);
}

}  // namespace

// Static sounds: decoding from memory, the voice pool, and the volume and pan laws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ManualDevice.h"
#include "OggFixture.h"
#include "audio/CAudioStatic.h"
#include "audio/MemorySource.h"

namespace {

TEST(MemorySource, ReadsAndSeeksOnlyInsideTheData) {
    const uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    MemorySource s{data, data, 10};
    uint8_t out[16] = {};
    EXPECT_EQ(MemorySourceRead(out, 1, 4, &s), 4u);
    EXPECT_EQ(MemorySourceTell(&s), 4);
    // A seek from the start or the cursor must land before the end, so 4 + 6 = 10 is refused,
    // while SEEK_END with 0 may stand at 10 itself. A refused seek or an unknown whence leaves the
    // cursor at 4.
    struct Case {
        ogg_int64_t offset;
        int whence;
        int result;
        long cursor;  // afterwards, starting from 4
    } cases[] = {
        {9, SEEK_SET, 0, 9},   {10, SEEK_SET, -1, 4}, {-1, SEEK_SET, -1, 4}, {2, SEEK_CUR, 0, 6},
        {6, SEEK_CUR, -1, 4},  {-5, SEEK_CUR, -1, 4}, {0, SEEK_END, 0, 10},  {1, SEEK_END, -1, 4},
        {-3, SEEK_END, 0, 7},  {-11, SEEK_END, -1, 4}, {0, 99, -1, 4},
    };
    for (const Case& c : cases) {
        s.m_pCursor = data + 4;
        EXPECT_EQ(MemorySourceSeek(&s, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(MemorySourceTell(&s), c.cursor) << c.offset << " " << c.whence;
    }
    s.m_pCursor = data + 7;
    // Three bytes remain after position 7, so a request for 16 is cut short and the next one gets
    // nothing.
    EXPECT_EQ(MemorySourceRead(out, 1, 16, &s), 3u);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(MemorySourceRead(out, 1, 16, &s), 0u);
    EXPECT_EQ(MemorySourceClose(&s), 0);
    // Closing puts the cursor back at the start; the data belongs to the test.
    EXPECT_EQ(MemorySourceTell(&s), 0);
}

TEST(AudioLaws, VolumeAndPanMapToHundredthsOfADecibel) {
    // The expected values follow (sqrt(v) - 1) * range: 0.25 gives -0.5 * 5000 = -2500, and 0.01
    // gives -0.9 * 5000 = -4500. Zero is full silence, -10000, for either range, and values
    // outside 0 to 1 are clamped.
    struct Case {
        float v;
        LONG statics, streams;
    } volumes[] = {{1.0f, 0, 0},        {0.25f, -2500, -5000},   {0.0f, -10000, -10000},
                   {-1.0f, -10000, -10000}, {2.0f, 0, 0},        {0.01f, -4500, -9000}};
    for (const Case& c : volumes) {
        EXPECT_EQ(CAudio::VolumeToHundredths(c.v, 5000.0f), c.statics) << c.v;
        EXPECT_EQ(CAudio::VolumeToHundredths(c.v, 10000.0f), c.streams) << c.v;
    }
    // The pan is p * 10000 cut towards zero, so 3333.9 becomes 3333 and -3333.9 becomes -3333.
    struct PanCase {
        float p;
        LONG pan;
    } pans[] = {{-1.0f, -10000}, {0.5f, 5000}, {0.0f, 0}, {0.33339f, 3333}, {-0.33339f, -3333}};
    for (const PanCase& c : pans) EXPECT_EQ(CAudio::PanToHundredths(c.p), c.pan) << c.p;
}

class StaticSound : public ::testing::Test {
protected:
    // 0.1 s of a 441 Hz sine at 44100 Hz stereo.
    StaticSound() : ogg_(EncodeSine(44100, 2, 4410, 441.0, 0.25)), pcm_(DecodeAll(ogg_)) {}

    ManualDevice device_;
    // Must stay declared before pcm_: members are initialised in declaration order, and pcm_ is
    // decoded from this one.
    std::vector<uint8_t> ogg_;
    std::vector<int16_t> pcm_;
};

TEST_F(StaticSound, DecodesTheWholeFileOnceAndPlaysItOnSeveralVoices) {
    ASSERT_EQ(pcm_.size(), 4410u * 2);
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    ASSERT_TRUE(sound.IsPlayable());
    DWORD software = 0, hardware = 0;
    ASSERT_EQ(sound.GetMemoryUsage(&software, &hardware), S_OK);
    // One voice's buffer: 4410 frames of 4 bytes, 17640 in all. With three voices the figure
    // triples, as checked at the end.
    EXPECT_EQ(software, 4410u * 4);
    EXPECT_EQ(hardware, 0u);

    EXPECT_EQ(sound.Play(false), 0);
    std::vector<int16_t> one = device_.Mix(1000);
    // A single voice at full volume and at the device's own rate needs neither scaling nor
    // resampling, so the match is exact.
    EXPECT_TRUE(std::equal(one.begin(), one.end(), pcm_.begin()));
    // A second and third voice start now, on top of the first, from the beginning.
    EXPECT_EQ(sound.Play(false), 1);
    EXPECT_EQ(sound.PlayEx(1.0f, 0.0f, false), 2);
    std::vector<int16_t> three = device_.Mix(1000);
    for (size_t i = 0; i < three.size(); i += 97) {
        // The first voice is 1000 frames in, at sample 2000, while the two new ones start at 0. At
        // amplitude 0.25 three voices sum to about 0.75, so nothing clips. The odd step of 97
        // samples both channels.
        ASSERT_NEAR(three[i], pcm_[2000 + i] + 2 * pcm_[i], 2) << i;
    }
    software = 0;
    sound.GetMemoryUsage(&software, &hardware);
    EXPECT_EQ(software, 3 * 4410u * 4);
}

TEST_F(StaticSound, APoolOfFiveGivesFiveVoicesThenRefuses) {
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(sound.Play(false));
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(sound.Play(false), -1);
    EXPECT_TRUE(sound.GetFreeVoices().empty());
}

TEST_F(StaticSound, AnIdleVoiceIsReusedAndAPlayingOneIsNot) {
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    EXPECT_EQ(sound.Play(false), 0);
    // The sound has 4410 frames, so 5000 carry the voice beyond its end.
    device_.Mix(5000);  // past the end
    RunSoundPasses(&sound);
    EXPECT_EQ(sound.GetActiveVoices(), std::vector<int>{0}) << "the last voice stays";
    // The stopped voice 0 is still active and idle, so it is taken again. The next play finds it
    // busy and takes voice 1 from the free list.
    EXPECT_EQ(sound.Play(false), 0);
    EXPECT_EQ(sound.Play(false), 1);
}

TEST_F(StaticSound, EndedVoicesGoBackToTheFreeListEvenWhenTheyEndTogether) {
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    sound.Play(false);
    sound.Play(false);
    sound.Play(true);  // voice 2 loops and is never waited on
    std::vector<WaitEntry> entries;
    sound.CollectWaitHandles(&entries);
    ASSERT_EQ(entries.size(), 2u);
    device_.Mix(5000);
    // Voices 0 and 1 ended in the same mix, but a pass hands over only the first event; the
    // other voice must still come back on the next pass.
    ASSERT_EQ(WaitForSingleObject(entries[0].m_hEvent, 0), WAIT_OBJECT_0);
    sound.OnHandleSignalled(&entries[0]);
    EXPECT_EQ(sound.GetActiveVoices(), (std::vector<int>{1, 2}));
    entries.clear();
    // Voice 1 leaves the active list during this call, without its event being handed over, so
    // collecting the handles also releases voices that have ended.
    sound.CollectWaitHandles(&entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(sound.GetActiveVoices(), std::vector<int>{2});
    // The free list is a queue: 3 and 4 were never taken, and the ended voices are appended behind
    // them.
    EXPECT_EQ(sound.GetFreeVoices(), (std::deque<int>{3, 4, 0, 1}));
}

TEST_F(StaticSound, StopKeepsOnlyTheLastActiveVoiceStopped) {
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    sound.Play(true);
    sound.Play(true);
    sound.Play(true);
    // Voices 0 and 1 return to the free list, while 2 stays in the active list, stopped and ready
    // for reuse.
    sound.Stop(-1);
    EXPECT_EQ(sound.GetActiveVoices(), std::vector<int>{2});
    EXPECT_EQ(sound.GetFreeVoices(), (std::deque<int>{3, 4, 0, 1}));
    std::vector<int16_t> out = device_.Mix(100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
    sound.Stop(0);  // only -1 means anything
    EXPECT_EQ(sound.GetActiveVoices(), std::vector<int>{2});
}

TEST_F(StaticSound, PauseAndResumeKeepEveryVoiceAndItsPlace) {
    CAudioStatic sound(device_.Get(), ogg_.data(), static_cast<uint32_t>(ogg_.size()), 5);
    sound.Play(false);
    sound.Play(false);
    device_.Mix(1000);
    sound.Pause(-1);
    // Paused voices are neither idle nor free: a new play takes a third voice.
    EXPECT_EQ(sound.Play(false), 2);
    // This clears the paused voices. The two plays below then start from the beginning, one of
    // them on the voice that stays active.
    sound.Stop(-1);
    sound.Play(false);
    sound.Play(false);
    device_.Mix(1000);
    sound.Pause(-1);
    RunSoundPasses(&sound);  // the stop events of the pause must not release paused voices
    EXPECT_EQ(sound.GetActiveVoices().size(), 2u);
    sound.Resume(-1);
    // The stop events the pause set are stale now; handing them over must not cut the voices off.
    for (int index : sound.GetActiveVoices()) {
        WaitEntry stale{&sound, nullptr, static_cast<uint32_t>(index), 0};
        sound.OnHandleSignalled(&stale);
    }
    EXPECT_EQ(sound.GetActiveVoices().size(), 2u);
    std::vector<int16_t> out = device_.Mix(500);
    // Both voices resume at frame 1000, which is sample 2000, and run in step, so the sum is twice
    // the decoded signal, give or take rounding.
    for (size_t i = 0; i < out.size(); i += 89) ASSERT_NEAR(out[i], 2 * pcm_[2000 + i], 2) << i;
}

TEST_F(StaticSound, DataThatIsNoOggVorbisGivesNoPlayableSound) {
    std::vector<uint8_t> garbage(3000, 0x5A);
    // 100 bytes end inside the Vorbis headers, so the stream cannot be opened. The silent file
    // below has complete headers but no frames to play.
    std::vector<uint8_t> cut(ogg_.begin(), ogg_.begin() + 100);
    std::vector<uint8_t> silent = EncodeSine(44100, 1, 0, 441.0, 0.0);
    struct Case {
        const void* data;
        uint32_t size;
    } cases[] = {{nullptr, 0},
                 {ogg_.data(), 0},
                 {garbage.data(), static_cast<uint32_t>(garbage.size())},
                 {cut.data(), static_cast<uint32_t>(cut.size())},
                 {silent.data(), static_cast<uint32_t>(silent.size())}};
    // Construction must get through each of these, and the object must then answer with failure
    // values: -1 for a voice and E_FAIL for the memory usage.
    for (const Case& c : cases) {
        CAudioStatic sound(device_.Get(), c.data, c.size, 5);
        EXPECT_FALSE(sound.IsPlayable()) << c.size;
        EXPECT_EQ(sound.Play(false), -1);
        DWORD software = 0, hardware = 0;
        EXPECT_EQ(sound.GetMemoryUsage(&software, &hardware), E_FAIL);
    }
}

}  // namespace

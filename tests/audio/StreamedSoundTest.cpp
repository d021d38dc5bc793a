// Streamed sounds through their one-second double buffer, mixed by hand with the sound thread's
// passes run between blocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "ManualDevice.h"
#include "OggFixture.h"
#include "audio/CAudioStreaming.h"

namespace {

// Encodes short sine waves to Ogg, decodes them again as the reference samples, and compares these
// with what a CAudioStreaming puts into the mix. Play drives both sides by hand: it mixes one 50
// ms block, then runs the passes that refill or stop the stream, so nothing depends on real time.
// At 44100 Hz a half of the buffer is 22050 frames, or 10 blocks, and the block counts in the
// tests are chosen around that boundary and the wrap at 20 blocks.
const DWORD kBlock = 2205;  // 50 ms: the sound thread reacts well within each half second

class StreamedSound : public ::testing::Test {
protected:
    // Passes only a pointer into ogg, so the tests declare the vector before the sound and it is
    // destroyed after it. A stream that is not playable is reported but still returned.
    std::unique_ptr<CAudioStreaming> Make(const std::vector<uint8_t>& ogg) {
        auto sound = std::make_unique<CAudioStreaming>(device_.Get(), ogg.data(), static_cast<uint32_t>(ogg.size()));
        EXPECT_TRUE(sound->IsPlayable());
        return sound;
    }
    // Mixes `frames` frames (a multiple of kBlock), running the sound thread's passes after each block.
    std::vector<int16_t> Play(CAudio* sound, DWORD frames) {
        std::vector<int16_t> out;
        // Whole blocks only: 3000 frames would mix two blocks, 4410 frames. The result is
        // interleaved stereo, two samples per frame.
        for (DWORD done = 0; done < frames; done += kBlock) {
            std::vector<int16_t> block = device_.Mix(kBlock);
            out.insert(out.end(), block.begin(), block.end());
            RunSoundPasses(sound);
        }
        return out;
    }
    // The bounds are sample indices, not frames, and to must not exceed the size of v. An empty
    // range counts as silent.
    static bool Silent(const std::vector<int16_t>& v, size_t from, size_t to) {
        return std::all_of(v.begin() + from, v.begin() + to, [](int16_t s) { return s == 0; });
    }

    // A fixture member, so it outlives the sounds that the test bodies create on it.
    ManualDevice device_;
};

TEST_F(StreamedSound, ALoopingStreamRunsOnWithItsStartRightAfterItsEnd) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 30870, 300.0, 0.3);  // 0.7 s
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    ASSERT_EQ(pcm.size(), 30870u * 2);
    auto sound = Make(ogg);
    sound->Play(true);
    std::vector<int16_t> out = Play(sound.get(), 40 * kBlock);  // 2 s
    // 88200 frames are mixed from a 30870-frame stream, so the modulo checks two joins, at frames
    // 30870 and 61740. A gap or a repeated sample at either would shift everything after it.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], pcm[i % pcm.size()]) << i;
    EXPECT_TRUE(sound->GetPlayer()->IsPlaying());
}

TEST_F(StreamedSound, AOneShotEndingInTheSecondHalfStopsWhenPlaybackWrapsAgain) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 30870, 300.0, 0.3);
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    auto sound = Make(ogg);
    sound->Play(false);
    // 19 blocks are 41895 frames: past the stream's end at 30870, but short of the wrap at 44100.
    std::vector<int16_t> out = Play(sound.get(), 19 * kBlock);  // into the second half
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), out.begin()));
    // Two more blocks reach frame 46305, 2205 past the wrap. Old data left in the first half would
    // be heard there.
    std::vector<int16_t> more = Play(sound.get(), 2 * kBlock);  // past position 0
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_FALSE(sound->GetPlayer()->IsPlaying());
    EXPECT_TRUE(Silent(out, pcm.size(), out.size())) << "the first half was silenced";
    std::vector<WaitEntry> entries;
    sound->CollectWaitHandles(&entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(StreamedSound, AOneShotShorterThanHalfASecondStopsAtTheMiddle) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 13230, 300.0, 0.3);  // 0.3 s
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    auto sound = Make(ogg);
    sound->Play(false);
    // The sound ends after 6 blocks, and the tenth pass runs with playback exactly at the middle,
    // frame 22050.
    std::vector<int16_t> out = Play(sound.get(), 10 * kBlock);  // 0.5 s: the middle is passed
    EXPECT_FALSE(sound->GetPlayer()->IsPlaying());
    EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), out.begin()));
    EXPECT_TRUE(Silent(out, pcm.size(), out.size()));
}

TEST_F(StreamedSound, PauseResumeContinuesStopPlayRestartsAndPlayWhilePlayingIsIgnored) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 30870, 300.0, 0.3);
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    auto sound = Make(ogg);
    sound->Play(true);
    std::vector<int16_t> heard = Play(sound.get(), 4 * kBlock);
    // A restart here would put the start of the stream at block 5 of heard, and the comparison
    // below would fail.
    sound->Play(true);
    std::vector<int16_t> more = Play(sound.get(), 2 * kBlock);
    heard.insert(heard.end(), more.begin(), more.end());
    sound->Pause(-1);
    // 12 blocks are longer than half a second, so a refill driven by elapsed time instead of
    // playback would lose data that is expected after Resume.
    EXPECT_TRUE(Silent(Play(sound.get(), 12 * kBlock), 0, 12 * kBlock * 2)) << "no refill while paused";
    sound->Resume(-1);
    more = Play(sound.get(), 10 * kBlock);
    heard.insert(heard.end(), more.begin(), more.end());
    ASSERT_EQ(heard.size(), 16 * kBlock * 2);
    // The pieces of 4, 2 and 10 blocks must join into 35280 unbroken frames, which takes in the
    // loop point at 30870.
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], pcm[i % pcm.size()]) << i;

    sound->Stop(-1);
    sound->Play(true);
    more = Play(sound.get(), 2 * kBlock);
    EXPECT_TRUE(std::equal(more.begin(), more.end(), pcm.begin()));
}

TEST_F(StreamedSound, EventsLeftFromAnEarlierPlayDoNotRefillTheHalfThatPlays) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 88200, 300.0, 0.3);  // 2 s
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    auto sound = Make(ogg);
    sound->Play(true);
    device_.Mix(12 * kBlock);  // past the middle, with no pass run: its event stays set
    sound->Stop(-1);
    sound->Play(true);
    std::vector<int16_t> out = Play(sound.get(), 16 * kBlock);
    // A leftover event acted on after the restart would overwrite the first half while it is
    // heard, with data from later in the stream. The 16 blocks also cross into the second half, so
    // both fills made by Play are checked.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), pcm.begin()));
}

TEST_F(StreamedSound, ALoopingStreamWithoutSamplesEndsInsteadOfHanging) {
    const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 0, 300.0, 0.3);
    auto sound = Make(ogg);
    // Going back to the start at the end of the data yields nothing here, so a fill that repeats
    // until its half is full would not return.
    sound->Play(true);
    std::vector<int16_t> out = Play(sound.get(), 12 * kBlock);
    EXPECT_FALSE(sound->GetPlayer()->IsPlaying());
    EXPECT_TRUE(Silent(out, 0, out.size()));
}

TEST_F(StreamedSound, HalvesHoldWholeFramesAtAnyRate) {
    const std::vector<uint8_t> ogg = EncodeSine(11025, 2, 20000, 300.0, 0.3);
    const std::vector<int16_t> pcm = DecodeAll(ogg);
    auto sound = Make(ogg);
    const StreamPlayer* player = sound->GetPlayer();
    // At 11025 Hz in 16-bit stereo a second is 44100 bytes, and half of it, 22050, is not a
    // multiple of the 4-byte frame. Rounding down gives 22048; an uneven half would split a frame
    // between two fills.
    EXPECT_EQ(player->m_nHalf % 4, 0u);
    EXPECT_LE(player->m_nHalf * 2, 44100u);
    // No block is mixed after this, so what the lock shows was written by Play alone.
    sound->Play(true);
    // The whole buffer after Play: the stream's first second, wrapped round to its start.
    void* p = nullptr;
    DWORD n = 0;
    ASSERT_EQ(player->m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    // n counts bytes, hence n / 2 samples in the loop.
    const auto* samples = static_cast<const int16_t*>(p);
    for (DWORD i = 0; i < n / 2; ++i) ASSERT_EQ(samples[i], pcm[i % pcm.size()]) << i;
    player->m_pBuffer->Unlock(p, 0, nullptr, 0);
}

TEST_F(StreamedSound, DataThatIsNoOggVorbisGivesNoPlayableStream) {
    std::vector<uint8_t> garbage(5000, 0x33);
    // Constructed directly because Make expects a playable sound.
    CAudioStreaming sound(device_.Get(), garbage.data(), static_cast<uint32_t>(garbage.size()));
    EXPECT_FALSE(sound.IsPlayable());
    EXPECT_EQ(sound.Play(true), -1);
    DWORD software = 0, hardware = 0;
    EXPECT_EQ(sound.GetMemoryUsage(&software, &hardware), E_FAIL);
}

}  // namespace

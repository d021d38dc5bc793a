// The sound thread through CAudioManager: its states, and commands that reach the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "OggFixture.h"
#include "audio/CAudioManager.h"

namespace {

bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

class AudioManager : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        DirectSoundSetManualMixing(false);
    }
    // The software bytes of every active voice, as the sound thread counts them.
    uint32_t Bytes(CAudioManager& manager) {
        uint32_t software = 0, hardware = 0;
        EXPECT_EQ(manager.GetMemoryUsage(&software, &hardware), S_OK);
        EXPECT_EQ(hardware, 0u);
        return software;
    }

    // Posts a 3D set of the data and waits for it.
    static Sound3DSet* Create3D(CAudioManager& manager, const std::vector<uint8_t>& ogg) {
        auto* block = new Sound3DCreateBlock{manager.GetDevice(), nullptr, ogg.data(),
                                             static_cast<uint32_t>(ogg.size()), nullptr};
        if (!manager.Post(SM_CREATE_3D, block, true)) return nullptr;
        Sound3DSet* set = block->m_pResult;
        delete block;
        return set;
    }
    // Keeps the sound thread decoding for a while (about 30 ms a sound) on sounds made without
    // waiting, so that whatever is posted next queues behind them.
    void Occupy(CAudioManager& manager, int sounds = 8) {
        for (int i = 0; i < sounds; ++i) {
            auto* block = new SoundCreateBlock{manager.GetDevice(), nullptr, BusyOgg().data(),
                                               static_cast<uint32_t>(BusyOgg().size()), 0, 1, nullptr};
            ASSERT_TRUE(manager.Post(SM_CREATE, block, false));
        }
    }
    static const uint32_t kBusyBytes = 20 * 176400;

    // 0.1 s, 0.5 s and 1 s of a sine at 44100 Hz stereo: 17640, 88200 and 176400 bytes decoded.
    const std::vector<uint8_t> shortOgg_ = EncodeSine(44100, 2, 4410, 440.0, 0.3);
    const std::vector<uint8_t> halfOgg_ = EncodeSine(44100, 2, 22050, 440.0, 0.3);
    const std::vector<uint8_t> longOgg_ = EncodeSine(44100, 2, 44100, 440.0, 0.3);
    const std::vector<uint8_t> monoOgg_ = EncodeSine(44100, 1, 44100, 440.0, 0.3);
    // 20 s of sound, encoded once for every test that needs it.
    static const std::vector<uint8_t>& BusyOgg() {
        static const std::vector<uint8_t> ogg = EncodeSine(44100, 2, 20 * 44100, 440.0, 0.3);
        return ogg;
    }
};

TEST_F(AudioManager, CommandsQueuedBehindTheQuitAreStillHandled) {
    CAudioManager manager;
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    Occupy(manager);
    ASSERT_TRUE(manager.Post(SM_QUIT));
    auto* block = new SoundMemoryBlock{0, 0, nullptr};
    ASSERT_TRUE(manager.Post(SM_GET_MEMORY, block, true)) << "handled, not dropped with the loop";
    EXPECT_EQ(block->m_nSoftware, 8 * kBusyBytes) << "after the sounds before it, before the cleanup";
    delete block;
    EXPECT_EQ(WaitForSingleObject(manager.GetStoppedEvent(), INFINITE), WAIT_OBJECT_0);
    EXPECT_FALSE(IsSet(manager.GetRunningEvent()));
    EXPECT_EQ(manager.Shutdown(), 0);
    EXPECT_EQ(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);
}

// Mixed by hand from here: what plays the moment a call returns.
TEST_F(AudioManager, SynchronousCallsReturnOnceHandledAndNullSoundsAreNeverPosted) {
    DirectSoundSetManualMixing(true);
    CAudioManager manager;
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    DirectSoundSetManualMixing(false);
    CAudio* sea = manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), false, 5);
    ASSERT_NE(sea, nullptr);
    std::vector<int16_t> out(2 * 256);
    auto playing = [&] {
        DirectSoundMix(manager.GetDevice(), out.data(), 256);
        return std::any_of(out.begin(), out.end(), [](int16_t s) { return s != 0; });
    };
    manager.PlaySound(sea, true, 0);
    Bytes(manager);  // waits for the play
    ASSERT_TRUE(playing());

    // Behind a busy thread the calls can only be done on return if they waited for it.
    Occupy(manager);
    manager.PauseSound(sea, 1);
    EXPECT_FALSE(playing()) << "paused on return";
    manager.ResumeSound(sea, 0);
    Bytes(manager);
    ASSERT_TRUE(playing());
    Occupy(manager);
    manager.StopSound(sea, 1);
    EXPECT_FALSE(playing()) << "stopped on return";

    // A null sound waits for nothing: the stop queued before it is still undone on return.
    manager.PlaySound(sea, true, 0);
    Bytes(manager);
    Occupy(manager);
    manager.StopSound(sea, 0);
    manager.PauseSound(nullptr, 1);
    manager.StopSound(nullptr, 1);
    EXPECT_TRUE(playing()) << "a null sound was posted and waited on";
    manager.Shutdown();
}

TEST_F(AudioManager, StartsOnceStopsAlwaysAndMakesSoundsOnlyWhileRunning) {
    CAudioManager manager;
    EXPECT_EQ(manager.Shutdown(), 0);
    EXPECT_EQ(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);

    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    EXPECT_TRUE(IsSet(manager.GetRunningEvent()));
    EXPECT_FALSE(IsSet(manager.GetStoppedEvent()));
    EXPECT_EQ(manager.Start(nullptr, false), E_FAIL);
    EXPECT_TRUE(IsSet(manager.GetRunningEvent())) << "the first thread runs on";
    EXPECT_NE(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);

    EXPECT_EQ(manager.Shutdown(), 0);
    EXPECT_FALSE(IsSet(manager.GetRunningEvent()));
    EXPECT_FALSE(IsSet(manager.GetStoppedEvent()));
    EXPECT_EQ(manager.Shutdown(), 0);
    EXPECT_EQ(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);

    // Asked for 3D on a system without it, the device refuses it and the manager goes on without:
    // sounds play, a 3D set is refused for want of a listener.
    DirectSoundSet3DSupport(false);
    ASSERT_EQ(manager.Start(nullptr, true), S_OK);
    DirectSoundSet3DSupport(true);
    EXPECT_NE(manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), true, 5), nullptr);
    EXPECT_EQ(Create3D(manager, monoOgg_), nullptr);
    manager.Shutdown();
    ASSERT_EQ(manager.Start(nullptr, true), S_OK);
    Sound3DSet* old = Create3D(manager, monoOgg_);
    EXPECT_NE(old, nullptr) << "with 3D, the listener hears sets";
    manager.Shutdown();
    ASSERT_EQ(manager.Start(nullptr, true), S_OK);
    auto* add = new Voice3DAddBlock{old, nullptr, nullptr};
    ASSERT_TRUE(manager.Post(SM_ADD_3D_VOICE, add, true));
    EXPECT_EQ(add->m_pResult, nullptr) << "the cleanup released the sets with their device";
    delete add;
    manager.Shutdown();
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    EXPECT_EQ(Create3D(manager, monoOgg_), nullptr) << "not asked for 3D";
}

TEST_F(AudioManager, AStartAfterAFailedOneIsJudgedByItsOwnThread) {
    CAudioManager manager;
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(manager.Start(nullptr, false), E_FAIL);
    EXPECT_TRUE(IsSet(manager.GetStoppedEvent()));
    EXPECT_EQ(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    // No Shutdown in between: the stopped event of the failed start must not fail this one.
    EXPECT_EQ(manager.Start(nullptr, false), S_OK);
    EXPECT_NE(manager.CreateSound(shortOgg_.data(), static_cast<uint32_t>(shortOgg_.size()), false, 5), nullptr);
}

TEST_F(AudioManager, RefusesDataThatIsNoSound) {
    CAudioManager manager;
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    std::vector<uint8_t> garbage(4000, 0x77);
    for (bool streamed : {false, true}) {
        EXPECT_EQ(manager.CreateSound(nullptr, 0, streamed, 5), nullptr);
        EXPECT_EQ(manager.CreateSound(garbage.data(), static_cast<uint32_t>(garbage.size()), streamed, 5), nullptr);
    }
    EXPECT_EQ(Bytes(manager), 0u);
}

TEST_F(AudioManager, ASoundFromBeforeARestartIsIgnored) {
    CAudioManager manager;
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    CAudio* old = manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), false, 5);
    ASSERT_NE(old, nullptr);
    manager.Shutdown();
    manager.PlaySound(old, true, 0);  // no thread: the post fails and the block is freed
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    // The cleanup deleted it; the new thread must not touch it.
    manager.PlaySound(old, true, 1);
    manager.SetSoundVolume(old, 0.5f, 1);
    manager.StopSound(old, 1);
    EXPECT_EQ(Bytes(manager), 0u);
}

TEST_F(AudioManager, CommandsReachTheVoicesOfTheSound) {
    CAudioManager manager;
    ASSERT_EQ(manager.Start(nullptr, false), S_OK);
    CAudio* music = manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), true, 5);
    CAudio* sea = manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), false, 5);
    CAudio* bell = manager.CreateSound(halfOgg_.data(), static_cast<uint32_t>(halfOgg_.size()), false, 5);
    ASSERT_TRUE(music && sea && bell);
    const uint32_t idle = 176400 + 176400 + 88200;  // the stream's second, one voice each
    EXPECT_EQ(Bytes(manager), idle);

    manager.PlaySound(music, true, 0);
    for (int i = 0; i < 3; ++i) manager.PlaySound(sea, true, 0);
    EXPECT_EQ(Bytes(manager), idle + 2 * 176400);
    manager.PauseSound(sea, 1);
    manager.PlaySound(sea, true, 0);
    EXPECT_EQ(Bytes(manager), idle + 3 * 176400) << "paused voices are kept; a new play takes another";
    manager.ResumeSound(sea, 0);
    manager.SetSoundVolume(sea, 0.5f, 0);
    manager.StopSound(sea, 1);
    EXPECT_EQ(Bytes(manager), idle);

    // One-shots that end are handed back by the sound thread itself, as the mixer plays them out.
    for (int i = 0; i < 3; ++i) manager.PlaySound(bell, false, 0);
    EXPECT_GT(Bytes(manager), idle);
    uint32_t bytes = 0;
    for (int tries = 0; tries < 1000 && (bytes = Bytes(manager)) != idle; ++tries) Sleep(10);
    EXPECT_EQ(bytes, idle);
    EXPECT_EQ(manager.Shutdown(), 0);
}

// What the device plays, read back from SDL's disk driver, which is chosen while this lives.
class PlayedFile {
public:
    explicit PlayedFile(const char* name) : path_(std::string(BRINEWAR_BINARY_DIR) + "/" + name) {
        std::remove(path_.c_str());
        const char* before = std::getenv("SDL_AUDIODRIVER");
        saved_ = before ? before : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
    }
    ~PlayedFile() {
        setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
        std::remove(path_.c_str());
    }
    // Waits until the mixer has written `buffers` more blocks of 4096 bytes, then returns the
    // last block's samples: mixed after whatever command came before the call.
    std::vector<int16_t> Next(int buffers = 4) {
        const size_t start = Size();
        std::vector<char> bytes;
        for (int tries = 0; tries < 1000; ++tries) {
            std::ifstream file(path_, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), {});
            if (bytes.size() >= start + buffers * 4096u) break;
            Sleep(10);
        }
        std::vector<int16_t> last(2048);
        if (bytes.size() >= 4096) std::memcpy(last.data(), bytes.data() + bytes.size() - 4096, 4096);
        return last;
    }

private:
    size_t Size() {
        std::ifstream file(path_, std::ios::binary | std::ios::ate);
        return file ? static_cast<size_t>(file.tellg()) : 0;
    }
    std::string path_;
    std::string saved_;
};

int Peak(const std::vector<int16_t>& v) {
    int peak = 0;
    for (int16_t s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST_F(AudioManager, PlayPauseResumeVolumeAndStopAreHeard) {
    PlayedFile played("audio_manager_test.raw");
    {
        CAudioManager manager;
        ASSERT_EQ(manager.Start(nullptr, false), S_OK);
        CAudio* sea = manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), false, 5);
        ASSERT_NE(sea, nullptr);
        EXPECT_EQ(Peak(played.Next()), 0);
        manager.PlaySound(sea, true, 1);
        const int full = Peak(played.Next());
        EXPECT_GT(full, 8000);  // a 0.3 sine: about 9830
        manager.SetSoundVolume(sea, 0.25f, 1);  // -25 dB
        EXPECT_NEAR(Peak(played.Next()), full * 0.0562, full * 0.01);
        manager.PauseSound(sea, 1);
        EXPECT_EQ(Peak(played.Next()), 0);
        manager.ResumeSound(sea, 1);
        EXPECT_GT(Peak(played.Next()), 0);
        manager.SetSoundVolume(sea, 0.0f, 1);
        EXPECT_EQ(Peak(played.Next()), 0);
        manager.SetSoundVolume(sea, 1.0f, 1);
        EXPECT_NEAR(Peak(played.Next()), full, full * 0.01);
        manager.StopSound(sea, 1);
        EXPECT_EQ(Peak(played.Next()), 0);
    }
}

}  // namespace

namespace {

int ChannelPeak(const std::vector<int16_t>& stereo, int channel) {
    int peak = 0;
    for (size_t i = channel; i < stereo.size(); i += 2) peak = std::max(peak, std::abs(static_cast<int>(stereo[i])));
    return peak;
}

// The 3D path on SDL's disk driver: a voice placed about a listener, heard in the mixed output.
TEST_F(AudioManager, AVoiceIsHeardFromWhereItStandsAboutTheListener) {
    PlayedFile played("audio_manager_3d_test.raw");
    {
        CAudioManager manager;
        ASSERT_EQ(manager.Start(nullptr, true), S_OK);
        Sound3DSet* set = Create3D(manager, monoOgg_);
        ASSERT_NE(set, nullptr);
        auto* add = new Voice3DAddBlock{set, nullptr, nullptr};
        ASSERT_TRUE(manager.Post(SM_ADD_3D_VOICE, add, true));
        Voice3D* voice = add->m_pResult;
        delete add;
        ASSERT_NE(voice, nullptr);
        auto place = [&](float x, float y, float z) {
            manager.Post(SM_3D_VOICE_POSITION, new Voice3DVectorBlock{voice, x, y, z, nullptr}, false);
        };
        manager.Post(SM_LISTENER_POSITION, new ListenerVectorBlock{100, 0, 0, nullptr}, false);
        manager.Post(SM_LISTENER_ORIENTATION, new ListenerOrientationBlock{0, 0, 1, 0, 1, 0, nullptr}, false);
        manager.Post(SM_LISTENER_VELOCITY, new ListenerVectorBlock{0, 0, 1, nullptr}, false);
        place(103, 0, 4);  // 5 away, inside the minimum distance of 10: at full level
        manager.Post(SM_3D_VOICE_VELOCITY, new Voice3DVectorBlock{voice, 0, 0, 0, nullptr}, false);
        manager.Post(SM_LISTENER_COMMIT);
        manager.Post(SM_PLAY_3D_VOICE, new Voice3DPlayBlock{voice, 1, nullptr}, false);
        std::vector<int16_t> mix = played.Next();
        const int full = ChannelPeak(mix, 1);
        EXPECT_GT(full, 8000);  // a 0.3 sine: about 9830
        EXPECT_NEAR(ChannelPeak(mix, 0), full * 0.4, full * 0.01) << "right and ahead: the left at 1 - 3/5";

        place(50, 0, 0);  // 50 to the left: a fifth of the level, on the left only
        mix = played.Next();
        EXPECT_NEAR(ChannelPeak(mix, 0), full * 0.4, full * 0.01) << "nothing moves before the commit";
        manager.Post(SM_LISTENER_COMMIT);
        mix = played.Next();
        EXPECT_NEAR(ChannelPeak(mix, 0), full * 0.2, full * 0.01);
        EXPECT_EQ(ChannelPeak(mix, 1), 0);

        place(150, 0, 0);
        manager.Post(SM_LISTENER_COMMIT);
        mix = played.Next();
        EXPECT_EQ(ChannelPeak(mix, 0), 0);
        EXPECT_NEAR(ChannelPeak(mix, 1), full * 0.2, full * 0.01);

        // Past the maximum distance of 1000 the level stays at 10 / 1000 of the near one.
        for (float z : {1000.0f, 2500.0f}) {
            place(100, 0, z);
            manager.Post(SM_LISTENER_COMMIT);
            mix = played.Next();
            EXPECT_NEAR(ChannelPeak(mix, 0), full * 0.01, 3) << z;
            EXPECT_NEAR(ChannelPeak(mix, 1), full * 0.01, 3) << z;
        }

        auto* remove = new Voice3DBlock{voice, nullptr};
        ASSERT_TRUE(manager.Post(SM_REMOVE_3D_VOICE, remove, true));
        delete remove;
        EXPECT_EQ(ChannelPeak(played.Next(), 1), 0) << "the removed voice is gone";
        auto* again = new Voice3DAddBlock{set, nullptr, nullptr};
        ASSERT_TRUE(manager.Post(SM_ADD_3D_VOICE, again, true));
        EXPECT_NE(again->m_pResult, nullptr);
        delete again;
        manager.Post(SM_DESTROY_3D, new Sound3DSetBlock{set, nullptr}, false);
        auto* gone = new Voice3DAddBlock{set, nullptr, nullptr};
        ASSERT_TRUE(manager.Post(SM_ADD_3D_VOICE, gone, true));
        EXPECT_EQ(gone->m_pResult, nullptr) << "a destroyed set makes no voices";
        delete gone;
    }
}

}  // namespace

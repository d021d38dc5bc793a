// The sound thread through CAudioManager: its states, and commands that reach the sound.
#include <gtest/gtest.h>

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

    // 0.1 s, 0.5 s and 1 s of a sine at 44100 Hz stereo: 17640, 88200 and 176400 bytes decoded.
    const std::vector<uint8_t> shortOgg_ = EncodeSine(44100, 2, 4410, 440.0, 0.3);
    const std::vector<uint8_t> halfOgg_ = EncodeSine(44100, 2, 22050, 440.0, 0.3);
    const std::vector<uint8_t> longOgg_ = EncodeSine(44100, 2, 44100, 440.0, 0.3);
};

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

    // Asked for 3D, the device refuses it and the manager goes on without.
    ASSERT_EQ(manager.Start(nullptr, true), S_OK);
    EXPECT_NE(manager.CreateSound(longOgg_.data(), static_cast<uint32_t>(longOgg_.size()), true, 5), nullptr);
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
    // A null sound is never posted.
    manager.PlaySound(nullptr, true, 1);
    manager.StopSound(nullptr, 1);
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

// What the device plays, read back from SDL's disk driver.
class PlayedFile {
public:
    explicit PlayedFile(std::string path) : path_(std::move(path)) {}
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
};

int Peak(const std::vector<int16_t>& v) {
    int peak = 0;
    for (int16_t s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST_F(AudioManager, PlayPauseResumeVolumeAndStopAreHeard) {
    const std::string path = std::string(BRINEWAR_BINARY_DIR) + "/audio_manager_test.raw";
    std::remove(path.c_str());
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    PlayedFile played(path);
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
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    std::remove(path.c_str());
}

}  // namespace

// The sound cues loaded from the generated archive into the audio manager on SDL's dummy (and,
// to hear the volumes, disk) driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "audio/CAudioManager.h"
#include "game/GameSettings.h"
#include "game/SoundCues.h"

namespace {

const std::string kArchive = std::string(BRINEWAR_BINARY_DIR) + "/bin/resources";

uint32_t Bytes(CAudioManager& audio)
{
    uint32_t software = 0, hardware = 0;
    audio.GetMemoryUsage(&software, &hardware);
    return software + hardware;
}

class SoundCuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_GE(files.Mount(kArchive.c_str()), 0) << kArchive;
        ASSERT_TRUE(files.IsArchive());
        ASSERT_EQ(audio.Start(nullptr, false), S_OK);
    }
    void TearDown() override
    {
        audio.Shutdown();
        cues.ForgetSounds();
    }

    MelkVFS::CFileSystem files;
    CAudioManager audio;
    SoundCues cues{audio};
};

TEST_F(SoundCuesTest, TheTwentySixCuesLoadFromTheArchiveWithTheirKinds)
{
    cues.LoadSounds(files);
    ASSERT_EQ(cues.Count(), 26u);
    const std::set<std::string> music = {"Intro", "Loop", "Win", "Lose"};
    const std::set<std::string> streamed = {"Intro", "Loop"};
    const char* const names[] = {"Intro", "Loop", "Win", "Lose", "MastFall", "Seawaves", "Destroy", "Blast",
        "Button1", "Button2", "Button3", "Button4", "Gulls1", "Gulls2", "Gulls3", "Gulls4", "Gulls5", "Miss",
        "OppShoot", "OppWhizz", "PlayerShoot", "PlayerWhizzLong", "PlayerWhizzShort", "Rigging1", "Rigging2",
        "Clicks"};
    for (const char* name : names) {
        const SoundCue* cue = cues.Find(name);
        ASSERT_NE(cue, nullptr) << name;
        EXPECT_NE(cue->m_pSound, nullptr) << name << ": its file is a playable sound";
        EXPECT_GT(cue->m_File.GetSize(), 0u) << name;
        EXPECT_EQ(cue->m_bMusic, music.count(name)) << name;
        EXPECT_EQ(cue->m_bStreaming, int(streamed.count(name))) << name;
    }
    EXPECT_EQ(cues.Find("intro"), nullptr) << "names match with their case";

    // Loaded again, as after a device change: the same names, new records.
    const SoundCue* before = cues.Find("Seawaves");
    cues.LoadSounds(files);
    EXPECT_EQ(cues.Count(), 26u);
    EXPECT_NE(cues.Find("Seawaves"), before);
    EXPECT_NE(cues.Find("Seawaves")->m_pSound, nullptr);
}

TEST_F(SoundCuesTest, MissingFilesMakeCuesWithoutSounds)
{
    TempFolder empty("cues_empty");
    MelkVFS::CFileSystem folder;
    ASSERT_GE(folder.Mount(empty.Path().string().c_str()), 0);
    cues.LoadSounds(folder);
    ASSERT_EQ(cues.Count(), 26u) << "every cue exists";
    for (const SoundCueEntry& entry : SoundCues::kTable) EXPECT_EQ(cues.Find(entry.name)->m_pSound, nullptr);
    EXPECT_EQ(Bytes(audio), 0u) << "no sound was made of nothing";
    cues.PlayCue("Intro", true);
    cues.EnterGameAudio();
    cues.StopAllCues();
    EXPECT_EQ(cues.Count(), 26u);
}

TEST_F(SoundCuesTest, TheSeaSoundResumesAfterTheMenuInsteadOfTakingAnotherVoice)
{
    cues.LoadSounds(files);
    cues.StopGameAudio();
    cues.EnterGameAudio();  // a battle starts
    const uint32_t inBattle = Bytes(audio);
    for (int visit = 0; visit < 6; ++visit) {
        cues.EnterMenuAudio();  // Escape: the battle's sounds pause
        cues.EnterGameAudio();  // Resume
        EXPECT_EQ(Bytes(audio), inBattle) << "visit " << visit;
    }
    // After the battle, a new one plays the sea again, on the voice the old one freed.
    cues.StopGameAudio();
    cues.EnterMenuAudio();
    cues.StopGameAudio();
    cues.EnterGameAudio();
    EXPECT_EQ(Bytes(audio), inBattle);
}

// What the device plays, read back from SDL's disk driver: the peak of the newest block.
class DiskOutput {
public:
    explicit DiskOutput(std::string path) : m_Path(std::move(path)) {}
    int PeakOfNext(int blocks = 6)
    {
        const size_t start = Read().size();
        std::vector<char> bytes;
        for (int tries = 0; tries < 500; ++tries) {
            bytes = Read();
            if (bytes.size() >= start + blocks * 4096u) break;
            Sleep(10);
        }
        int peak = 0;
        const size_t from = bytes.size() >= 4096 ? bytes.size() - 4096 : 0;
        for (size_t i = from; i + 1 < bytes.size(); i += 2) {
            int16_t s;
            std::memcpy(&s, &bytes[i], 2);
            peak = std::max(peak, std::abs(int(s)));
        }
        return peak;
    }

private:
    std::vector<char> Read() const
    {
        std::ifstream in(m_Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string m_Path;
};

// The cues heard on SDL's disk driver.
class SoundCueOutput : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
        ASSERT_GE(files.Mount(kArchive.c_str()), 0);
        ASSERT_EQ(audio.Start(nullptr, false), S_OK);
        cues.LoadSounds(files);
    }
    void TearDown() override
    {
        audio.Shutdown();
        cues.ForgetSounds();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // One folder a test: ctest runs them side by side.
    TempFolder folder{std::string("cues_disk_") + testing::UnitTest::GetInstance()->current_test_info()->name()};
    const std::string raw = folder.File("out.raw");
    DiskOutput output{raw};
    MelkVFS::CFileSystem files;
    CAudioManager audio;
    SoundCues cues{audio};
};

TEST_F(SoundCueOutput, MusicAndEffectsFollowTheirOwnVolume)
{
    // The settings' volumes: music 0, sound effects 1000.
    const std::string settingsText = "<s><sceneparams><musicvolume value=\"0\"/>"
                                     "<soundvolume value=\"1000\"/></sceneparams></s>";
    TempFolder::Write(folder.File("settings.xml"), settingsText.data(), settingsText.size());
    GameSettings settings;
    ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), std::vector<VideoMode>{}));
    settings.ApplyVolumes(cues);

    cues.PlayCue("Intro", true);  // music: silent
    EXPECT_EQ(output.PeakOfNext(), 0);
    cues.PlayCue("Seawaves", true);  // an effect: at full volume
    EXPECT_GT(output.PeakOfNext(), 500);
    cues.StopCue("Seawaves");
    EXPECT_EQ(output.PeakOfNext(), 0);
    cues.SetMusicVolume(1.0f);  // reaches the playing music
    EXPECT_GT(output.PeakOfNext(), 500);
    cues.SetEffectsVolume(0.0f);  // and not the music
    EXPECT_GT(output.PeakOfNext(), 500);
}

TEST_F(SoundCueOutput, UnknownNamesTouchNoSound)
{
    cues.SetMusicVolume(1.0f);
    cues.SetEffectsVolume(1.0f);
    cues.PlayCue("NoSuchCue", true);
    cues.ResumeCue("NoSuchCue");
    EXPECT_EQ(output.PeakOfNext(), 0) << "nothing plays";
    cues.PlayCue("Seawaves", true);
    cues.StopCue("NoSuchCue");
    cues.PauseCue("NoSuchCue");
    EXPECT_GT(output.PeakOfNext(), 500) << "nothing stops";
    EXPECT_EQ(cues.Count(), 26u) << "a lookup adds nothing";
}

TEST_F(SoundCueOutput, TheSeaPlaysAfterTheDeviceIsMadeAnewBehindTheMenu)
{
    cues.SetMusicVolume(0.0f);  // only the effects are heard, and of them only the sea loops
    cues.SetEffectsVolume(1.0f);
    cues.StopGameAudio();
    cues.EnterGameAudio();  // a battle
    ASSERT_GT(output.PeakOfNext(), 500);
    cues.EnterMenuAudio();  // Escape
    EXPECT_EQ(output.PeakOfNext(), 0);

    // A display-mode change in the options: the device objects go and come back, as the game
    // makes them anew in the menu.
    audio.Shutdown();
    cues.ForgetSounds();
    ASSERT_EQ(audio.Start(nullptr, false), S_OK);
    cues.LoadSounds(files);
    cues.SetMusicVolume(0.0f);
    cues.SetEffectsVolume(1.0f);
    cues.EnterMenuAudio();
    EXPECT_EQ(output.PeakOfNext(), 0);
    cues.EnterGameAudio();  // back to the battle
    EXPECT_GT(output.PeakOfNext(), 500) << "the sea plays afresh";

    // Nothing else changed: a later visit to the menu still resumes that sea.
    cues.EnterMenuAudio();
    cues.EnterGameAudio();
    EXPECT_GT(output.PeakOfNext(), 500);
}

}  // namespace

// The settings and video-mode files: paths through the document, the mode chosen by id with its
// fallback, clamped volumes, the archive's decoding values, and files written and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "framework/DeviceEnumerator.h"
#include "game/GameSettings.h"
#include "platform/gfx_testing.h"

namespace {

// Checks how settings are read, defaulted, clamped and saved, by writing small XML files into a
// folder for each test and comparing the getters and the files left on disk. Two tests drive
// LXmlWrapper directly; the others go through LoadSettings, which takes the folder and the list of
// modes, or through WriteSettings, which takes the file's path and the new mode id, music volume
// and sound volume. Most pass a fixed mode list so that the result does not depend on the machine,
// and the last one obtains its list from an enumerated device.
void WriteText(const std::string& path, const std::string& text) { TempFolder::Write(path, text.data(), text.size()); }

// Keeps the bytes as they are, so that comparisons see exact line ends and broken UTF-8 too.
std::string ReadText(const std::string& path)
{
    const std::vector<unsigned char> bytes = TempFolder::Read(path);
    return {bytes.begin(), bytes.end()};
}

// Builds a complete settings file around the three values, which go in as raw text so that a case
// can pass "abc" or "-1". The root's odd name shows that paths do not depend on it. `extra` lands
// as further children of the root.
std::string Settings(const std::string& mode, const std::string& music, const std::string& sound,
    const std::string& extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anyroot>\n  <video><videomode value=\"" + mode +
           "\"/></video>\n  <sceneparams><musicvolume value=\"" + music + "\"/><soundvolume value=\"" + sound +
           "\"/></sceneparams>\n" + extra + "</anyroot>\n";
}

// A mode's id is its place in this list: id 1 is 640x480 at 32 bits. 800x600 at 32 bits is left
// out on purpose of the checks below, so the fallback cannot be mistaken for a listed mode.
const std::vector<VideoMode> kThreeModes = {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}};

// Navigate moves a current node and GetInt reads the value attribute of a child of that node, so
// these expectations depend on their order.
TEST(LXmlWrapper, NavigateAndGetInt)
{
    TempFolder folder("xml_paths");
    WriteText(folder.File("s.xml"),
        "<r><video><videomode value=\"7\"/><text>words</text></video><n value=\"abc\"/><m value=\" -12x\"/>"
        "<big value=\"99999999999\"/><novalue/></r>");
    LXmlWrapper xml;
    ASSERT_TRUE(xml.Load(folder.File("s.xml")));

    // An empty path is refused, while a lone separator goes to the document element.
    EXPECT_FALSE(xml.Navigate(""));
    EXPECT_TRUE(xml.Navigate("/"));
    EXPECT_EQ(xml.GetInt("n"), 0) << "text that is no number";
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -12x" gives -12.
    EXPECT_EQ(xml.GetInt("m"), -12);
    // A number too large for an int stops at the largest int instead of wrapping.
    EXPECT_EQ(xml.GetInt("big"), 2147483647);
    EXPECT_EQ(xml.GetInt("novalue"), 0);
    EXPECT_EQ(xml.GetInt("missing"), 0);
    EXPECT_TRUE(xml.Navigate("video"));  // relative to the document element
    EXPECT_EQ(xml.GetInt("videomode"), 7);
    // The element exists but has no value attribute; its text content does not count.
    EXPECT_EQ(xml.GetInt("text"), 0);
    // The current node is already video, which has no child of that name, so this passes only
    // because a leading separator starts again from the document element.
    EXPECT_TRUE(xml.Navigate("\\video//"));  // either separator, empty segments skipped
    EXPECT_EQ(xml.GetInt("videomode"), 7);
    EXPECT_TRUE(xml.Navigate("/video/videomode"));
    EXPECT_EQ(xml.GetInt("videomode"), 0) << "now at the element itself";

    // A failed path also drops the current node: the next read gives 0 although videomode could be
    // read earlier, and only a path with a leading separator finds the way back.
    EXPECT_FALSE(xml.Navigate("/video/nothing"));
    EXPECT_EQ(xml.GetInt("videomode"), 0);
    EXPECT_FALSE(xml.Navigate("video")) << "no current node: a relative path finds nothing";
    EXPECT_TRUE(xml.Navigate("/"));

    EXPECT_FALSE(xml.Load(folder.File("none.xml")));
    WriteText(folder.File("broken.xml"), "<r><video></r>");
    EXPECT_FALSE(xml.Load(folder.File("broken.xml")));
}

// Only elements are settings: a comment or a text of the same name before the element is passed
// over, as are the bytes that follow a file's last element.
TEST(LXmlWrapper, OnlyElementsAreSettings)
{
    TempFolder folder("xml_elements");
    struct Case {
        const char* what;
        std::string text;
        int mode;
        int music;
    };
    // In the first case the position for the comment is searched in a second, identical text,
    // which puts the comment right before the real element.
    const Case cases[] = {
        {"comment named videomode", Settings("3", "500", "1").insert(Settings("3", "500", "1").find("<videomode"),
                                                                       "<!--videomode-->"), 3, 500},
        {"text named musicvolume",
         "<r><video><videomode value=\"2\"/></video><sceneparams>musicvolume<musicvolume value=\"40\"/>"
         "</sceneparams></r>", 2, 40},
        {"declaration-like and unknown nodes", "<r><video><?videomode?><!videomode><videomode value=\"1\"/></video></r>", 1, 0},
        {"a UTF-8 lead byte at the very end", Settings("2", "300", "1") + "\xF0", 2, 300},
        {"Windows line ends", "<r>\r\n<video>\r\n<videomode value=\"4\"/>\r</video>\r\n</r>\r\n", 4, 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder.File("s.xml");
        WriteText(path, c.text);
        // A new wrapper for each case, so no value can come from the document before it.
        LXmlWrapper xml;
        ASSERT_TRUE(xml.Load(path)) << c.what;
        ASSERT_TRUE(xml.Navigate("/video")) << c.what;
        EXPECT_EQ(xml.GetInt("videomode"), c.mode) << c.what;
        // The result is not asserted, because two of the cases have no sceneparams. There the
        // failed path leaves no current node and the volume reads as the expected 0.
        xml.Navigate("/sceneparams");
        EXPECT_EQ(xml.GetInt("musicvolume"), c.music) << c.what;
    }
}

TEST(GameSettings, TheModeIdPicksAListedModeAndVideoModesIsRewritten)
{
    TempFolder folder("settings_modes");
    // Content that is no XML shows that the file is replaced whole and not read or merged.
    WriteText(folder.File("videomodes.xml"), "stale");
    WriteText(folder.File("settings.xml"), Settings("2", "500", "1000"));
    GameSettings settings;
    ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    EXPECT_EQ(settings.GetMode().width, 800u);
    EXPECT_EQ(settings.GetMode().height, 600u);
    EXPECT_EQ(settings.GetMode().bits, 16u);
    // Compared as a whole, so the declaration, the indentation and the ids counted from 0 in list
    // order are all fixed.
    EXPECT_EQ(ReadText(folder.File("videomodes.xml")),
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        "<Video>\n"
        "    <Mode id=\"0\" width=\"640\" height=\"480\" colordepth=\"16\" />\n"
        "    <Mode id=\"1\" width=\"640\" height=\"480\" colordepth=\"32\" />\n"
        "    <Mode id=\"2\" width=\"800\" height=\"600\" colordepth=\"16\" />\n"
        "</Video>\n");
    // Loading moves the wrapper about, so a relative path works afterwards only if the load
    // returns it to the document element.
    EXPECT_TRUE(settings.GetXml().Navigate("video")) << "left at the document element";
}

TEST(GameSettings, ModeIdsThatMatchNoModeFallBackTo800x600x32)
{
    struct Case {
        const char* id;
        std::vector<VideoMode> modes;
        VideoMode expected;
    };
    // Ids 0 to 2 are in the list; 3 is one past its end. The eleven-digit id reads as the largest
    // int and so matches nothing either, and with an empty list even id 0 falls back.
    const Case cases[] = {
        {"0", kThreeModes, {640, 480, 16}},
        {"abc", kThreeModes, {640, 480, 16}},  // reads as 0
        {"3", kThreeModes, {800, 600, 32}},
        {"-1", kThreeModes, {800, 600, 32}},
        {"99999999999", kThreeModes, {800, 600, 32}},
        {"0", {}, {800, 600, 32}},  // no hardware device
    };
    TempFolder folder("settings_fallback");
    for (const Case& c : cases) {
        WriteText(folder.File("settings.xml"), Settings(c.id, "0", "0"));
        GameSettings settings;
        // An id without a mode is no failure: the load succeeds with the fallback mode.
        EXPECT_TRUE(settings.LoadSettings(folder.Path().string(), c.modes));
        EXPECT_EQ(settings.GetMode().width, c.expected.width) << c.id;
        EXPECT_EQ(settings.GetMode().height, c.expected.height) << c.id;
        EXPECT_EQ(settings.GetMode().bits, c.expected.bits) << c.id;
    }
}

TEST(GameSettings, VolumesAreClampedToThousandths)
{
    struct Case {
        const char* value;
        int expected;
    };
    // The range is 0 to 1000. Values beyond the range of an int must end at the nearer limit: a
    // wrapped number could come out with the wrong sign or inside the range.
    const Case cases[] = {{"500", 500}, {"0", 0}, {"1000", 1000}, {"abc", 0}, {"-5", 0}, {"1500", 1000},
        {"-99999999999", 0}, {"99999999999", 1000}};
    TempFolder folder("settings_volumes");
    for (const Case& c : cases) {
        WriteText(folder.File("settings.xml"), Settings("0", c.value, c.value));
        GameSettings settings;
        ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
        EXPECT_EQ(settings.GetMusicVolume(), c.expected) << c.value;
        EXPECT_EQ(settings.GetSoundVolume(), c.expected) << c.value;
    }
    // Neither volume nor mode id is present here; the missing id reads as 0 and picks the first
    // mode, not the fallback.
    WriteText(folder.File("settings.xml"), "<s><video/></s>");
    GameSettings settings;
    ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    EXPECT_EQ(settings.GetMusicVolume(), 0) << "a missing element reads as 0";
    EXPECT_EQ(settings.GetMode().width, 640u);
}

TEST(GameSettings, AMissingSettingsFileFailsWithAnErrorYetWritesTheModes)
{
    TempFolder folder("settings_missing");
    GameSettings settings;
    // Capturing must begin before the load, as the error is written to stderr during it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    const std::string logged = testing::internal::GetCapturedStderr();
    // rfind from position 0 can match only at the start, so 0 means that the message begins with
    // this prefix.
    EXPECT_EQ(settings.GetError().rfind("ERROR: cannot read the settings file ", 0), 0u) << settings.GetError();
    EXPECT_NE(logged.find(settings.GetError()), std::string::npos) << logged;
    // The mode list is written even when the settings cannot be read, so the ids remain available
    // to whoever edits the file.
    EXPECT_NE(ReadText(folder.File("videomodes.xml")).find("<Mode id=\"2\""), std::string::npos);
    EXPECT_EQ(settings.GetMusicVolume(), 0);
    EXPECT_EQ(settings.GetMode().width, 640u) << "id 0";

    WriteText(folder.File("settings.xml"), "<settings><video>");  // unparsable
    // This object has not yet read a good file, so an unparsable one is still a failure. After a
    // successful load the same situation counts as a warning, as SettingsReloadTest.cpp checks.
    EXPECT_FALSE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    WriteText(folder.File("settings.xml"), Settings("1", "1", "2"));
    EXPECT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    // A successful load clears the message of the failed ones before it.
    EXPECT_EQ(settings.GetError(), "");
}

TEST(GameSettings, WritingSettingsChangesOnlyTheThreeValues)
{
    TempFolder folder("settings_write");
    const std::string path = folder.File("settings.xml");
    WriteText(path, Settings("2", "800", "1000", "  <!-- keep me -->\n  <other value=\"x\" extra=\"y\"/>\n"));
    // Each of the three values differs from the file's: mode 2 becomes 1, music 800 becomes 250,
    // sound 1000 becomes 0.
    ASSERT_TRUE(GameSettings::WriteSettings(path, 1, 250, 0));
    GameSettings settings;
    ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    EXPECT_EQ(settings.GetMode().bits, 32u) << "id 1";
    EXPECT_EQ(settings.GetMusicVolume(), 250);
    EXPECT_EQ(settings.GetSoundVolume(), 0);
    const std::string text = ReadText(path);
    EXPECT_NE(text.find("<anyroot>"), std::string::npos);
    EXPECT_NE(text.find("<!-- keep me -->"), std::string::npos);
    // The document is printed anew, so an empty element gains a blank before its slash; the names,
    // values and order of the attributes stay.
    EXPECT_NE(text.find("<other value=\"x\" extra=\"y\" />"), std::string::npos);
    EXPECT_NE(text.find("encoding=\"utf-8\""), std::string::npos);

    // Elements missing from the file are made; a file that is not there is not.
    WriteText(path, "<settings/>");
    // The root is empty, so the save has to create both parents as well as the three value
    // elements.
    ASSERT_TRUE(GameSettings::WriteSettings(path, 0, 1000, 500));
    ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
    EXPECT_EQ(settings.GetMusicVolume(), 1000);
    EXPECT_EQ(settings.GetSoundVolume(), 500);
    EXPECT_FALSE(GameSettings::WriteSettings(folder.File("absent.xml"), 0, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent.xml")));
}

// A save goes through a temporary file that must read back as the document that was printed; one
// that would not (TinyXML prints some broken input as it stands), or text that is no UTF-8, leaves
// the only settings file as it was.
TEST(GameSettings, ASaveThatWouldNotReadBackLeavesTheFileAsItWas)
{
    TempFolder folder("settings_save");
    const std::string path = folder.File("settings.xml");
    // The end shared by three of the cases. It closes the video and s elements that each of them
    // opens.
    const std::string tail = "<videomode value=\"2\"/>t<!--c--></video></s>\n";
    // The first and last cases hold a UTF-8 sequence cut short: C3 needs one more byte and E2 82
    // needs a third. The middle two upset the declaration or the quoting.
    const std::string cases[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<s>\n<video note=\"ab\xC3\">\n" + tail,
        "<?xml version=\"1.0\" encoding=\"utf-&amp;8\"?>\n<s>\n<video note=\"ab\xC3\">\n<videomode value=\"2\"/>t<!&#--c--></video></s>\n",
        "<?xml version='\"1.0\" encoding=\"utf-8\"?>\n<s>\n<video note'=\"ab\">\n" + tail,
        "<?xml version=\"1.0\"?>\n<s><!-- \xE2\x82 --><video>" + tail,
    };
    for (const std::string& text : cases) {
        WriteText(path, text);
        EXPECT_FALSE(GameSettings::WriteSettings(path, 1, 250, 0)) << text;
        // Compared byte for byte, since even a harmless reformatting would mean that the file had
        // been replaced.
        EXPECT_EQ(ReadText(path), text);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }

    // Text that is UTF-8 is kept and saved; nothing is left beside the file.
    WriteText(path, Settings("2", "800", "1000", "  <!-- f\xC3\xA4hre \xE2\x82\xAC -->\n"));
    // The same lead bytes as in the refused cases, now with their sequences complete, so it is the
    // broken text that stops a save and not every character beyond ASCII.
    ASSERT_TRUE(GameSettings::WriteSettings(path, 1, 250, 0));
    EXPECT_NE(ReadText(path).find("f\xC3\xA4hre \xE2\x82\xAC"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

}

TEST(GameSettings, ASettingsSaveThatCannotBeCompletedLeavesTheOldFileWhole)
{
    TempFolder folder("settings_failed_save");
    const std::string path = folder.File("settings.xml");
    const std::string old = Settings("2", "800", "1000");
    WriteText(path, old);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(GameSettings::WriteSettings(path, 1, 250, 0));
    EXPECT_EQ(ReadText(path), old);
    std::filesystem::remove(path + ".tmp");

    // With the folder gone the very same call succeeds, which shows that nothing but the folder
    // stopped the first one.
    ASSERT_TRUE(GameSettings::WriteSettings(path, 1, 250, 0));
    EXPECT_NE(ReadText(path).find("<videomode value=\"1\" />"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "renamed, not left beside it";
}

// A save that crashed half way leaves its temporary file behind; the next save replaces it.
TEST(GameSettings, AStaleTemporaryFileDoesNotBlockTheNextSave)
{
    TempFolder folder("settings_stale_save");
    const std::string path = folder.File("settings.xml"), temporary = path + ".tmp";
    const std::string other = folder.File("other.xml");
    // Each case plants something different under the temporary name just before the save; the
    // functions refer to the paths above and run later, inside the loop.
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"half a settings file", [&] { WriteText(temporary, "<?xml version=\"1.0\"?>\n<anyroot>\n  <vid"); }},
        {"an empty file", [&] { WriteText(temporary, ""); }},
        {"a read-only file",
            [&] {
                // The file has to be written before its write permission is taken away.
                WriteText(temporary, "old");
                std::filesystem::permissions(temporary, std::filesystem::perms::owner_read);
            }},
        {"a link to another file", [&] { std::filesystem::create_symlink(other, temporary); }},
        {"a link to nothing", [&] { std::filesystem::create_symlink(folder.File("gone.xml"), temporary); }},
    };
    // Goes up by one for each case, 1 to 5. WriteSettings gets no mode list, so ids beyond any
    // list are saved as well.
    int mode = 0;
    for (const auto& c : cases) {
        WriteText(path, Settings("2", "800", "1000"));
        WriteText(other, "keep");
        c.leave();
        ++mode;
        EXPECT_TRUE(GameSettings::WriteSettings(path, mode, 250, 0)) << c.what;
        // The starting file also holds mode 2 but without the blank before the slash, so the
        // second case too can match only a file that was really saved.
        EXPECT_NE(ReadText(path).find("<videomode value=\"" + std::to_string(mode) + "\" />"), std::string::npos)
            << c.what;
        // symlink_status looks at the link itself. Plain exists would follow it and call a link to
        // nothing absent, hiding one left behind.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary))) << c.what;
        // Writing through the planted link would change this file, so the link must be replaced
        // and not followed.
        EXPECT_EQ(ReadText(other), "keep") << c.what;
        // Clears the name for the next case if a check above failed; removing what is not there is
        // no error.
        std::filesystem::remove(temporary);
    }
}

TEST(GameSettings, TheArchiveValuesComeFromTheSettingsWhenValid)
{
    TempFolder folder("settings_vfs");
    const MelkVFS::SFilterSettings defaults = MelkVFS::SFilterSettings::Defaults();
    struct Case {
        const char* extra;
        std::string key;
        bool defaultTable;
    };
    // A full table is 32 hex digits, two for each of 16 bytes. The last case gives only four
    // digits, so the default table stays in use.
    const Case cases[] = {
        {"", defaults.xorKey, true},
        {"<vfs><xorkey value=\"sesame\"/><paramtable value=\"00112233445566778899aabbccddeeff\"/></vfs>", "sesame",
            false},
        {"<vfs><xorkey value=\"\"/><paramtable value=\"0011\"/></vfs>", defaults.xorKey, true},
    };
    for (const Case& c : cases) {
        WriteText(folder.File("settings.xml"), Settings("0", "0", "0", c.extra));
        GameSettings settings;
        ASSERT_TRUE(settings.LoadSettings(folder.Path().string(), kThreeModes));
        // Starts after the load, so the captured text comes from GetFilterSettings alone.
        testing::internal::CaptureStderr();
        const MelkVFS::SFilterSettings read = settings.GetFilterSettings();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(read.xorKey, c.key) << c.extra;
        if (c.defaultTable) {
            EXPECT_EQ(read.scramble, defaults.scramble) << c.extra;
        } else {
            EXPECT_EQ(read.scramble[0], 0x00);
            EXPECT_EQ(read.scramble[1], 0x11);
            EXPECT_EQ(read.scramble[15], 0xFF);
        }
        EXPECT_EQ(logged.find(defaults.xorKey), std::string::npos) << "the key is never logged";
        // Reading the archive values must also leave the wrapper at the document element.
        EXPECT_TRUE(settings.GetXml().Navigate("video"));
    }
}

TEST(GameSettings, TheModesComeFromTheEnumeratedDevice)
{
    PlatformGfxProfile profile = PlatformDefaultGfxProfile();
    // The 1280x1024 mode does not reach the list, and ids count only the modes that do. So
    // 800x600, fourth here, gets id 2.
    profile.modes = {{640, 480, 16}, {1280, 1024, 32}, {640, 480, 32}, {800, 600, 16}};
    PlatformSetGfxProfile(profile);
    TempFolder folder("settings_enum");
    WriteText(folder.File("settings.xml"), Settings("2", "0", "0"));
    DeviceEnumerator enumerator;
    GameSettings settings;
    EXPECT_TRUE(settings.LoadSettings(folder.Path().string(), enumerator));
    // The profile outlives this test, so the default is put back at once. The check before it is
    // an EXPECT, which does not leave the function on failure and so cannot skip this line.
    PlatformSetGfxProfile(PlatformDefaultGfxProfile());
    EXPECT_EQ(settings.GetMode().width, 800u);
    EXPECT_EQ(settings.GetMode().bits, 16u);
    const std::string modes = ReadText(folder.File("videomodes.xml"));
    EXPECT_NE(modes.find("<Mode id=\"2\" width=\"800\" height=\"600\" colordepth=\"16\" />"), std::string::npos)
        << modes;
    EXPECT_EQ(modes.find("1280"), std::string::npos);
}

}  // namespace

/*
 * Checks how an extension list is read from its scrambled block and matched against file names.
 * Plain blocks hold NUL-terminated extensions spelled backwards, closed by an empty string, and
 * are XORed with the scramble table. The tests hand-build such blocks for Set, or let Build write
 * one and feed it back, then ask Matches about names.
 */
#include <gtest/gtest.h>

#include "vfs/CExtensionList.h"

using MelkVFS::CExtensionList;
using MelkVFS::SFilterSettings;

namespace {

// The table index follows the position in the whole block and does not restart at a string. XOR
// undoes itself, so the same step scrambles and unscrambles.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> plain) {
    const auto table = SFilterSettings::Defaults().scramble;
    for (size_t i = 0; i < plain.size(); ++i) plain[i] ^= table[i % table.size()];
    return plain;
}

}  // namespace

TEST(ExtensionList, MatchesReversedExtensionsAfterADot) {
    CExtensionList list(SFilterSettings::Defaults().scramble);
    const std::vector<uint8_t> block = Scrambled({'s', 'd', 'd', 0, 'x', 0, 'z', 's', 0, 0});
    list.Set(block.data(), static_cast<uint32_t>(block.size()));
    struct Case {
        const char* name;
        bool matches;
    } cases[] = {
        {"menu_bg.dds", true},  {"ship.x", true},     {"font.sz", true},  {".dds", true},
        {"menu_bg.DDS", false}, {"menu_bgdds", false}, {"dds", false},    {"shot.ogg", false},
        {"a.xx", false},        {"a.dds.bak", false},  {"", false},       {"x", false},
    };
    // Matching is case-sensitive and needs the dot right before the extension, at the end of the
    // name.
    for (const Case& c : cases) EXPECT_EQ(list.Matches(c.name), c.matches) << c.name;
}

TEST(ExtensionList, EmptyAndMissingLists) {
    CExtensionList unset(SFilterSettings::Defaults().scramble);
    EXPECT_TRUE(unset.Matches("anything.ogg"));

    CExtensionList none(SFilterSettings::Defaults().scramble);
    // The leading zero ends the list before "sdd" is reached. A list that is set but empty matches
    // nothing, while one never set matches everything.
    const std::vector<uint8_t> empty = Scrambled({0, 's', 'd', 'd', 0, 0});
    none.Set(empty.data(), static_cast<uint32_t>(empty.size()));
    EXPECT_FALSE(none.Matches("a.dds"));
}

TEST(ExtensionList, ScanStopsAtTheEndOfAnUnterminatedBlock) {
    // The last string runs into the block's end; the heap checker of a sanitised run catches a
    // scan past it, and the match shows the string is taken as it stands.
    CExtensionList list(SFilterSettings::Defaults().scramble);
    const std::vector<uint8_t> block = Scrambled({'g', 'g', 'o', 0, 's', 'd', 'd'});
    list.Set(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_TRUE(list.Matches("a.ogg"));
    EXPECT_TRUE(list.Matches("a.dds"));
    EXPECT_FALSE(list.Matches("a.ddsx"));
}

TEST(ExtensionList, BuildWritesWhatSetReads) {
    SFilterSettings settings = SFilterSettings::Defaults();
    ASSERT_TRUE(settings.SetScrambleTable("00112233445566778899aabbccddeeff"));
    const std::vector<uint8_t> block = CExtensionList::Build({"dds", "sz"}, settings.scramble);
    // "sdd" and "zs" with their zeros take 4 + 3 bytes, and the closing empty string adds 1.
    ASSERT_EQ(block.size(), 8u);
    EXPECT_EQ(block[0], 's' ^ 0x00);
    EXPECT_EQ(block[1], 'd' ^ 0x11);
    EXPECT_EQ(block[7], 0 ^ 0x77);
    CExtensionList list(settings.scramble);
    list.Set(block.data(), static_cast<uint32_t>(block.size()));
    EXPECT_TRUE(list.Matches("font.sz"));
    EXPECT_FALSE(list.Matches("font.zs"));
}

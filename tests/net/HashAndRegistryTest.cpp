/*
 * Pins down the 32-bit hash that stands for a message name, the table of the game's names, and the
 * registry that turns a hash back into its name. The three depend on each other: the registry is
 * searched by hash alone, so the names in the table must not collide.
 */
#include <gtest/gtest.h>

#include "net/MessageHandlerRegistry.h"
#include "net/MessageNameHash.h"
#include "net/NetMessages.h"

namespace {

TEST(MessageNameHash, MatchesKnownValues) {
    // The value for "abc" can be worked out by hand: 0x61 shifted left by five and XORed with 0x62
    // is 0xC42, and that shifted by five and XORed with 0x63 is 0x18823.
    struct Case {
        const char* name;
        uint32_t hash;
    } cases[] = {
        {"", 0x00000000u},
        {"abc", 0x00018823u},
        {"\xE9", 0xFFFFFFE9u},  // bytes from 0x80 up are sign-extended
        {"DPLayServerWrapper.User.BeforeGameInfo", 0x3F10A69Cu},
        {"DPLayServerWrapper.User.Shoot", 0xA9A3BF0Cu},
        {"DPlayServerWrapper.User.ShootCompleted", 0xD1062995u},
        {"DPlayServerWrapper.User.BeginGame", 0xF71882B7u},
        {"DPlayServerWrapper.User.PauseGame", 0x43A89097u},
        {"DPlayServerWrapper.User.SelectCell", 0xFA3353A2u},
        {"DPlayClientWrapper.System.SessionLost", 0x7A34DB9Fu},
        {"DPlayServerWrapper.System.DestroyPlayerOrGroup", 0x1C43F35Fu},
        {"DPlayServerWrapper.System.CreatePlayerOrGroup", 0xD1695DE8u},
        {"DPlayServerWrapper.System.DeletePlayerFromGroup", 0x3D7408DCu},
        {"DPlayServerWrapper.User.AcceptedByServer", 0x976051E2u},
        // One letter's case apart from the first two names: a different hash.
        {"DPlayServerWrapper.User.BeforeGameInfo", 0x3F00A69Cu},
        {"DPlayServerWrapper.User.Shoot", 0xA9A3BF8Cu},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageNameHash(c.name), c.hash) << c.name;
}

// Compares each pair once, 55 in all; two names with one hash could not be told apart on arrival.
TEST(MessageNameHash, TheGameNamesAreElevenInTheirOrderAndDistinct) {
    ASSERT_EQ(kNetMessageCount, 11u);
    EXPECT_STREQ(kNetMessageNames[0], "DPLayServerWrapper.User.BeforeGameInfo");
    EXPECT_STREQ(kNetMessageNames[10], "DPlayServerWrapper.User.AcceptedByServer");
    for (size_t i = 0; i < kNetMessageCount; ++i)
        for (size_t j = i + 1; j < kNetMessageCount; ++j)
            EXPECT_NE(MessageNameHash(kNetMessageNames[i]), MessageNameHash(kNetMessageNames[j])) << i << " " << j;
}

TEST(MessageHandlerRegistry, RegistersAndUnregistersOnce) {
    MessageHandlerRegistry r;
    const char* name = kNetMessageNames[3];
    EXPECT_EQ(r.Register(name), S_OK);
    // A second registration of a name is refused, and so is a second removal below; neither is
    // silently accepted.
    EXPECT_EQ(r.Register(name), E_FAIL);
    std::string found;
    EXPECT_TRUE(r.Lookup(MessageNameHash(name), &found));
    EXPECT_EQ(found, name);
    EXPECT_EQ(r.Unregister(name), S_OK);
    EXPECT_EQ(r.Unregister(name), E_FAIL);
    // Removing the name must also remove its hash, or a message could still be matched to it.
    EXPECT_FALSE(r.Lookup(MessageNameHash(name), &found));
    // Registering again after the handler list was removed succeeds.
    EXPECT_EQ(r.Register(name), S_OK);
}

}  // namespace

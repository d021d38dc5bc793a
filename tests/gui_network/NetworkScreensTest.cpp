// The server list, the server-name entry and the two wait screens: their rows, which buttons may
// be used when, where their keys lead, and that what they show reads on the screen.
#include <algorithm>
#include <cmath>

#include "../gui_screens/ScreenRig.h"
#include "../net/NetTestSupport.h"
#include "Lum/controls/lubutton.h"
#include "Lum/controls/luedit.h"
#include "Lum/controls/lulistbox.h"
#include "Lum/dialogs/dialogcreateserver.h"
#include "Lum/dialogs/dialognetworkgametype.h"
#include "Lum/dialogs/dialogwaitplayer.h"
#include "Lum/dialogs/dialogwaitserver.h"
#include "net/NetMessages.h"

namespace {

// Turns one colour byte into linear light. Small values take the straight line, others the power
// curve: 10 is 0.039 of full and is divided by 12.92, while 11 is 0.043 and takes the power. 0
// gives 0 and 255 gives 1.
double Channel(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1, the range the contrast in Reading relies
// on.
double Luminance(uint8_t r, uint8_t g, uint8_t b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }

// Ports and game mode are set afresh for each test, after the rig is up, and the mode is put back
// before the rig goes down.
class NetworkScreens : public ScreenRig {
protected:
    void SetUp() override {
        ScreenRig::SetUp();
        nettest::UseFreshPorts();
        // The nation screen's case in the key test depends on this mode: its Esc is expected to
        // lead back to the server list.
        game.m_nGameMode = GAMEMODE_NETWORK;
        game.SetPlayerName("Ann");
    }
    void TearDown() override {
        game.m_nGameMode = GAMEMODE_COMPUTER;
        ScreenRig::TearDown();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // A row without cells makes at() throw, so it fails the test instead of reading past the
        // end.
        for (const LUListBoxRow& r : List()->GetList()->m_Rows) rows.push_back(r.cells.at(0));
        return rows;
    }
    LUDialogNetworkGameType* List() { return Dialog<LUDialogNetworkGameType>(DLG_NETWORKGAMETYPE); }
    // The list shown again until it has that many rows; a host busy starting may miss one refresh.
    bool ListUntil(size_t rows) {
        // The count must match exactly, so a second session in the list would keep a wait for one
        // row from ending. Callers check the text of the rows themselves.
        return nettest::WaitUntil([&] {
            Open(DLG_NETWORKGAMETYPE);
            return Rows().size() == rows;
        });
    }
    // Pixels where the text is drawn that differ from the frame without texts, and the contrast
    // nine in ten of them have against the ground under them.
    std::pair<int, double> Reading(const std::string& text) {
        // Two frames of the same screen, first without its texts and then with them. The first is
        // copied, because the second render fills the same pixels again.
        RenderFrame(false);
        const std::vector<uint8_t> ground = pixels;
        RenderFrame(true);
        // The text must match whole. One that was not drawn gives no pixels and no contrast, so
        // both checks of a caller fail.
        auto t = std::find_if(tap->texts.begin(), tap->texts.end(), [&](const TextTap::Text& x) { return x.text == text; });
        if (t == tap->texts.end()) return {0, 0.0};
        const float w = tap->TextWidth(t->fontId, text.c_str()) * t->scale;
        const float h = tap->TextHeight(t->fontId, text.c_str()) * t->scale;
        // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. The casts drop the bits
        // above, so alpha has no part in the ink.
        const double ink = Luminance(uint8_t(t->colour >> 16), uint8_t(t->colour >> 8), uint8_t(t->colour));
        std::vector<double> ratios;
        // The text's box grows by two pixels on each side for edges that spill over, and is
        // clamped so that a text at the border does not index outside the frame.
        for (int y = std::max(0, int(t->y) - 2); y < std::min(kHeight, int(t->y + h) + 2); ++y)
            for (int x = std::max(0, int(t->x) - 2); x < std::min(kWidth, int(t->x + w) + 2); ++x) {
                const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(int(pixels[i + c]) - int(ground[i + c]));
                // The three channels' differences are added up: a change of 30 in each makes 90
                // and is skipped as too faint, 31 in each counts.
                if (d <= 90) continue;
                const double under = Luminance(ground[i], ground[i + 1], ground[i + 2]);
                // The ink is the colour the text was drawn with, not the blended pixel. Lighter
                // goes over darker whichever of them the text is: equal brightness gives 1, white
                // on black 1.05 / 0.05 = 21.
                ratios.push_back((std::max(ink, under) + 0.05) / (std::min(ink, under) + 0.05));
            }
        if (ratios.empty()) return {0, 0.0};
        // Puts in place the value that a tenth of the ratios may fall below: of 200, index 20, so
        // at least 180 are as high or higher. The empty case has to be gone by here, as index 0
        // would not exist.
        std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 10), ratios.end());
        return {int(ratios.size()), ratios[ratios.size() / 10]};
    }
};

TEST_F(NetworkScreens, TheServerListShowsEachSessionAndConnectsOnlyToOne) {
    Open(DLG_NETWORKGAMETYPE);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(List()->GetConnectButton()->IsEnabled());

    NetworkSession host;
    ASSERT_EQ(host.Initialize(), S_OK);
    ASSERT_EQ(host.CreateSession("Harbour", "Anna"), S_OK);
    ASSERT_TRUE(ListUntil(1));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Harbour - 1(2)"}));
    EXPECT_TRUE(List()->GetConnectButton()->IsEnabled());
    const auto reading = Reading("Harbour - 1(2)");
    SaveScreenshot("network_server_list");
    EXPECT_GT(reading.first, 20) << "the row is drawn";
    // On this scale 1 is invisible and 21 is white on black. The lowest tenth of the pixels may
    // fall short.
    EXPECT_GE(reading.second, 4.5) << "the row reads";

    // A row chosen in a longer list is gone once the list is shorter.
    List()->GetList()->m_nSelectedRow = 3;
    host.GetServerWrapper().CloseSession();
    ASSERT_TRUE(ListUntil(0));
    // The selection goes back to 0 although there is no row 0 now, so the Connect button has to go
    // by the rows and not by the selection.
    EXPECT_EQ(List()->GetList()->m_nSelectedRow, 0);
    EXPECT_FALSE(List()->GetConnectButton()->IsEnabled());
}

TEST_F(NetworkScreens, AHostsNameIsCutAndShownWithoutBytesNoFontHas) {
    NetworkSession host;
    ASSERT_EQ(host.Initialize(), S_OK);
    // Three letters, three bytes outside printable ASCII and 50 times "n" make a name of 56 bytes.
    ASSERT_EQ(host.CreateSession(("Bad\x01\x7f\xe9" + std::string(50, 'n')).c_str(), "Anna"), S_OK);
    ASSERT_TRUE(ListUntil(1));
    // Thirty characters are left: "Bad", a question mark for each of the three bytes, and 24 of
    // the 50 letters.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Bad???" + std::string(24, 'n') + " - 1(2)"}));
}

TEST_F(NetworkScreens, KeysAndButtonsLeadWhereTheyShould) {
    struct Case {
        const char* what;
        int from;
        char key;
        int to;
    } cases[] = {
        {"Esc on the server list", DLG_NETWORKGAMETYPE, 27, DLG_NEWGAME},
        {"Esc on the name entry", DLG_CREATESERVER, 27, DLG_NETWORKGAMETYPE},
        {"Esc on the host's wait", DLG_WAITPLAYER, 27, DLG_NETWORKGAMETYPE},
        {"Esc on the guest's wait", DLG_WAITSERVER, 27, DLG_NETWORKGAMETYPE},
        {"Esc on the nation screen of a network game", DLG_SELECTFLAG, 27, DLG_NETWORKGAMETYPE},
    };
    for (const Case& c : cases) {
        // Opening the screen in every round keeps a case independent of where the one before it
        // ended.
        Open(c.from);
        system->OnChar(c.key);
        // The change of screen has to finish before the current one is asked for.
        Settle();
        EXPECT_EQ(CurrentId(), c.to) << c.what;
    }
}

TEST_F(NetworkScreens, BackToTheMainMenuLeavesTheNetworkGame) {
    ASSERT_EQ(game.HostSession("Harbour", "Ann"), S_OK);
    DPlayWrapper& host = game.GetNetworkSession()->GetServerWrapper();
    // A player id other than 0 here is what makes the 0 at the end a sign of leaving.
    ASSERT_NE(host.GetOwnPlayerId(), 0u);
    Open(DLG_EXIT);
    system->OnChar(27);
    Settle();
    EXPECT_EQ(CurrentId(), DLG_MAINMENU);
    EXPECT_EQ(host.GetOwnPlayerId(), 0u);
}

TEST_F(NetworkScreens, NextOnTheNameEntryWantsAName) {
    auto* entry = Dialog<LUDialogCreateServer>(DLG_CREATESERVER);
    Open(DLG_CREATESERVER);
    EXPECT_EQ(entry->GetNameEdit()->GetText(), "UnnamedServer");
    // Typed characters go to the focused control, so without this the backspaces would miss the
    // edit.
    entry->SetFocus(entry->GetNameEdit());
    // "UnnamedServer" has 13 letters, one backspace for each.
    Type(std::string(13, '\b'));
    EXPECT_EQ(entry->GetNameEdit()->GetText(), "");
    EXPECT_FALSE(entry->GetNextButton()->IsEnabled());
    Type("H");
    EXPECT_TRUE(entry->GetNextButton()->IsEnabled());

    // Next hosts the session and waits for a player; one left from an earlier session is gone.
    auto* wait = Dialog<LUDialogWaitPlayer>(DLG_WAITPLAYER);
    // Plants a name that opening the wait screen has to clear, together with the Start button it
    // enables.
    wait->SetJoinedPlayer("Bert");
    entry->Submit();
    Settle();
    EXPECT_EQ(CurrentId(), DLG_WAITPLAYER);
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "");
    EXPECT_FALSE(wait->GetStartButton()->IsEnabled());
    ASSERT_NE(game.GetNetworkSession(), nullptr);
    EXPECT_TRUE(game.GetNetworkSession()->IsServer());
    game.CloseHostedSession();
}

TEST_F(NetworkScreens, DropAndStartNeedAJoinedPlayer) {
    auto* wait = Dialog<LUDialogWaitPlayer>(DLG_WAITPLAYER);
    // Drop first, then Start. The two are compared as a pair because they must change together.
    auto usable = [&] { return std::make_pair(wait->GetDropButton()->IsEnabled(), wait->GetStartButton()->IsEnabled()); };
    Open(DLG_WAITPLAYER);
    EXPECT_EQ(usable(), std::make_pair(false, false));
    wait->SetJoinedPlayer("Bert");
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "Bert");
    EXPECT_EQ(usable(), std::make_pair(true, true));
    // The field only shows the name and stays disabled even with a player there.
    EXPECT_FALSE(wait->GetPlayerField()->IsEnabled());
    const auto reading = Reading("Bert");
    SaveScreenshot("network_wait_player");
    EXPECT_GT(reading.first, 20);
    wait->DropPlayer();
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "");
    EXPECT_EQ(usable(), std::make_pair(false, false));
    wait->SetJoinedPlayer("Bert");
    // Notifying the dialogs of this screen clears the player as well, without DropPlayer being
    // called.
    system->NotifyDialogs(DLG_WAITPLAYER);
    EXPECT_EQ(wait->GetPlayerField()->GetText(), "");
    EXPECT_EQ(usable(), std::make_pair(false, false));
}

TEST_F(NetworkScreens, TheGuestsWaitShowsTheHostsName) {
    game.SetRemotePlayerName("Anna");
    Open(DLG_WAITSERVER);
    EXPECT_EQ(Dialog<LUDialogWaitServer>(DLG_WAITSERVER)->GetServerField()->GetText(), "Anna");
    const auto title = Reading("Waiting for server");
    SaveScreenshot("network_wait_server");
    EXPECT_GT(title.first, 20);
    EXPECT_GE(title.second, 4.5);
}

// The host's acceptance moves its guest on only from the guest's wait screen, once a join: coming
// later, or again, it would throw away the nation or the fleet chosen since.
TEST_F(NetworkScreens, TheHostsAcceptanceMovesTheGuestOnOnlyFromItsWaitOnceAJoin) {
    // A bare session plays the host, so the test itself decides when the acceptance is sent.
    NetworkSession host;
    ASSERT_EQ(host.Initialize(), S_OK);
    ASSERT_EQ(host.CreateSession("Harbour", "Anna"), S_OK);
    ASSERT_TRUE(ListUntil(1));
    auto join = [&] { ASSERT_EQ(game.JoinSelectedSession(0), S_OK); };
    // The host accepts, and the guest's main thread reads it.
    auto accept = [&] {
        // Asked for at each acceptance, because leaving and joining again may give the guest
        // another id.
        const DPID guestId = game.GetNetworkSession()->GetClientWrapper().GetOwnPlayerId();
        ASSERT_EQ(host.GetServerWrapper().Send(kMsgAcceptedByServer, guestId, nullptr, 0), S_OK);
        // One reading may come before the message does, so the events are read until 10, the
        // number the acceptance is reported as, is among them.
        ASSERT_TRUE(nettest::WaitUntil([&] {
            const std::vector<int> taken = game.ReadNetEvents();
            return std::find(taken.begin(), taken.end(), 10) != taken.end();
        }));
        Settle();
    };
    // The steps build on each other and must keep their order. The first acceptance comes on the
    // wrong screen and does not use up the join, so the second still moves the guest on. That one
    // uses it up, so the third changes nothing until step four joins anew.
    struct Step {
        const char* what;
        bool joinAgain;
        int on;
        int then;
    } steps[] = {
        {"on the fleet placement", false, DLG_SELECTSHIPS, DLG_SELECTSHIPS},
        {"on the guest's wait", false, DLG_WAITSERVER, DLG_SELECTFLAG},
        {"on the guest's wait again, the same join", false, DLG_WAITSERVER, DLG_WAITSERVER},
        {"on the guest's wait after joining again", true, DLG_WAITSERVER, DLG_SELECTFLAG},
    };
    join();
    for (const Step& s : steps) {
        if (s.joinAgain) {
            game.LeaveSession(true);
            // The list is filled again first, because joining goes by a row's index.
            ASSERT_TRUE(ListUntil(1)) << s.what;
            join();
        }
        Open(s.on);
        accept();
        EXPECT_EQ(CurrentId(), s.then) << s.what;
    }
    game.LeaveSession(true);
}

}  // namespace

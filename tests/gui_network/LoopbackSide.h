// One side of a network game played through the screens of a ScreenRig: clicks on the screens'
// buttons, the main thread's reading of the session's events between screen steps, and fleets
// written as text, so that the two processes of the loopback test can compare them.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../gui_screens/ScreenRig.h"
#include "Lum/controls/luplayfield.h"
#include "Lum/dialogs/dialogselectflag.h"
#include "Lum/dialogs/dialogselectships.h"
#include "game/CShipLayout.h"

class LoopbackSide : public ScreenRig {
protected:
    // A click on the current dialog's button with this id.
    void Press(int buttonId) {
        const LUMessage click{0, buttonId, LUEVT_CLICK, 0, 0};
        system->GetCurrent()->OnCommand(&click);
        Settle();
    }
    // Frames of the main thread: events read, screens settled, until done or 20 seconds pass.
    bool Pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (int message : game.ReadNetEvents()) taken.push_back(message);
            Settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    bool Took(int message) const {
        for (int m : taken)
            if (m == message) return true;
        return false;
    }
    // From the nation screen: the first nation, a fleet set at random on the placement screen,
    // handed over (which sends it to the other side).
    void PlaceFleet() {
        ASSERT_EQ(CurrentId(), DLG_SELECTFLAG);
        Dialog<LUDialogSelectFlag>(DLG_SELECTFLAG)->Submit();
        Settle();
        ASSERT_EQ(CurrentId(), DLG_SELECTSHIPS);
        auto* placement = Dialog<LUDialogSelectShips>(DLG_SELECTSHIPS);
        placement->GetField()->AutoSet();
        placement->SubmitFleet();
        ASSERT_EQ(CurrentId(), DLG_MESSAGE);
    }
    static std::string FleetText(const std::vector<CShipLayout*>& fleet) {
        std::string text;
        for (const CShipLayout* ship : fleet) {
            for (int cell : ship->cells) text += std::to_string(cell) + ",";
            text += ";";
        }
        return text;
    }

    std::vector<int> taken;  // indices of the messages read, in order
};

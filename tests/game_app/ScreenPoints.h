// Where the screens put their controls, in design pixels of the 1024 x 768 layout: the places a
// player clicks on the road from the main menu through a battle and back out.
#pragma once

struct DesignPoint {
    int x, y;
};

namespace ScreenPoints {
const DesignPoint kNewGame = {525, 335};      // main menu
const DesignPoint kExit = {198, 691};         // main menu
const DesignPoint kResume = {832, 698};       // main menu
const DesignPoint kNameEdit = {507, 411};     // new game
const DesignPoint kNameNext = {589, 571};     // new game
const DesignPoint kEngland = {538, 499};      // nation
const DesignPoint kFlagNext = {589, 689};     // nation
const DesignPoint kFirstYacht = {166, 640};   // placement: the first one-cell ship
const DesignPoint kFieldA1 = {571, 356};      // placement: cell A1 of the field
const DesignPoint kAutoSet = {627, 265};      // placement
const DesignPoint kShipsNext = {589, 710};    // placement
const DesignPoint kEndMainMenu = {435, 526};  // end screen
const DesignPoint kExitYes = {588, 526};      // exit question
}  // namespace ScreenPoints

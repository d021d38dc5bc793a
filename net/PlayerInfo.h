// A player of the current session, as EnumPlayers reports it. A name the player has not got is
// empty.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dplay.h"

struct PlayerInfo {
    std::string shortName;
    std::string longName;
    uint32_t type = 0;
    uint32_t nameFlags = 0;
    DPID id = 0;
};

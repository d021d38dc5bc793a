// An open session of this game, as EnumSessions reports it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

struct SessionInfo {
    uint32_t flags = 0;
    GUID instance{};
    GUID application{};
    uint32_t maxPlayers = 0;
    uint32_t currentPlayers = 0;
    std::string name;
    uint32_t user[4] = {0, 0, 0, 0};
};

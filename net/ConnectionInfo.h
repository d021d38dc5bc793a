// A connection as EnumConnections reports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wintypes.h"

struct ConnectionInfo {
    GUID serviceProvider{};
    std::string longName;
    std::string shortName;
    std::vector<uint8_t> connection;  // the connection's address bytes, owned
};

// One inbound network event, waiting for the main thread. It owns everything it carries: the
// receive thread frees its buffer as soon as the handler returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dplay.h"

struct NetEvent {
    uint32_t type = 0;            // the MessageNameHash of the message's name
    DPID from = 0;                // the sending player; 0 for a system message
    std::vector<uint8_t> data;    // a user message's payload
    DPID player = 0;              // system messages: the player created or destroyed
    std::string shortName;        // player created: its names
    std::string longName;
};

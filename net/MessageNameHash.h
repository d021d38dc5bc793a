// The 32-bit name a message carries on the wire instead of its text name.
#pragma once

#include <cstdint>

uint32_t MessageNameHash(const char* name);

// Test hook of the clocks.
#pragma once

#include "platform/wintypes.h"

// Every tick count (GetTickCount, timeGetTime) reads this many milliseconds later than the
// machine's, so a test can run the count up to its 32-bit wrap; 0 gives the machine's again.
void PlatformSetTickShift(DWORD milliseconds);

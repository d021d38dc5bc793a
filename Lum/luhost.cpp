#include "Lum/luhost.h"

#include "platform/win32.h"

namespace {
LUHost* g_pHost = nullptr;
}

bool LUHost::IsShiftDown() const {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

LUHost* LUHost::Current() {
    return g_pHost;
}

void LUHost::SetCurrent(LUHost* host) {
    g_pHost = host;
}

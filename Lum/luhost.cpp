/*
 * Keeps a plain pointer to the current host, which it does not own, reads the Shift key and logs
 * missing services.
 */
#include "Lum/luhost.h"

#include <set>
#include <string>

#include "framework/CLog.h"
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

void LUHost::ReportMissing(const char* service) {
    static std::set<std::string> s_Reported;
    // insert reports true only for a name not yet in the set.
    if (s_Reported.insert(service).second)
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, std::string("WARNING: the GUI's host offers no ") + service);
}

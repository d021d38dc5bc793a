#include "Lum/controls/lutextservices.h"

#include "framework/CLog.h"

LUTextServices* LUTextServices::Current() {
    LUTextServices* services = dynamic_cast<LUTextServices*>(LUHost::Current());
    static bool s_bWarned = false;
    if (!services && !s_bWarned) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: the GUI's host offers no text services");
        s_bWarned = true;
    }
    return services;
}

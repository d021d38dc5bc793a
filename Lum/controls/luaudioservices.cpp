#include "Lum/controls/luaudioservices.h"

#include "framework/CLog.h"

LUAudioServices* LUAudioServices::Current() {
    LUAudioServices* services = dynamic_cast<LUAudioServices*>(LUHost::Current());
    static bool s_bWarned = false;
    if (!services && !s_bWarned) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: the GUI's host offers no volume controls");
        s_bWarned = true;
    }
    return services;
}

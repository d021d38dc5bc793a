/*
 * Finds the volume controls by cross-casting the current host to the LUAudioServices interface.
 */
#include "Lum/controls/luaudioservices.h"

LUAudioServices* LUAudioServices::Current() {
    LUAudioServices* services = dynamic_cast<LUAudioServices*>(LUHost::Current());
    if (!services) LUHost::ReportMissing("volume controls");
    return services;
}

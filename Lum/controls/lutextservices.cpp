/*
 * Cross-casts the current host to LUTextServices; a null host and one without the interface both
 * end in a report and a null result.
 */
#include "Lum/controls/lutextservices.h"

LUTextServices* LUTextServices::Current() {
    LUTextServices* services = dynamic_cast<LUTextServices*>(LUHost::Current());
    if (!services) LUHost::ReportMissing("text services");
    return services;
}

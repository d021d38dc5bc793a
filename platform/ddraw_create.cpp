/*
 * Hands the caller a new DirectDrawObject, which starts with one reference of its own, and reports
 * a single display device to an enumeration callback.
 */
#include "platform/ddraw.h"
#include "platform/ddraw_direct_draw.h"

namespace {
char g_description[] = "Display driver";
char g_name[] = "display";
}  // namespace

HRESULT WINAPI DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter) {
    if (!lplpDD) return DDERR_INVALIDPARAMS;
    *lplpDD = nullptr;
    if (pUnkOuter) return DDERR_INVALIDPARAMS;
    // A null pointer and GUID_NULL both pick the one driver.
    if (lpGUID && *lpGUID != GUID_NULL) return DDERR_INVALIDDIRECTDRAWGUID;
    *lplpDD = new DirectDrawObject();
    return DD_OK;
}

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA lpCallback, LPVOID lpContext) {
    if (!lpCallback) return DDERR_INVALIDPARAMS;
    lpCallback(nullptr, g_description, g_name, lpContext);
    return DD_OK;
}

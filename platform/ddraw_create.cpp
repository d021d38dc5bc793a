#include "platform/ddraw.h"

HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* lplpDD, IUnknown*) {
    if (lplpDD) *lplpDD = nullptr;
    return DDERR_NODIRECTDRAWHW;
}

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA, LPVOID) { return DDERR_NODIRECTDRAWHW; }

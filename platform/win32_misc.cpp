// COM initialisation, counted per thread; and the string helpers.
#include <strings.h>

#include "platform/win32.h"

namespace {
// Hands out COM success codes from a per-thread count, and compares and copies C strings with null
// arguments given a defined result.
thread_local int t_comCount = 0;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

// The first call on a thread gets S_OK, a nested one S_FALSE; both count.
HRESULT CoInitializeEx(LPVOID, DWORD) { return t_comCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    if (t_comCount > 0) --t_comCount;
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
    int order = strcasecmp(a, b);
    return (order > 0) - (order < 0);
}

LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int maxLength) {
    if (!dest || maxLength <= 0) return nullptr;
    if (!src) src = "";
    int i = 0;
    // With maxLength 4 at most 3 characters are copied, leaving room for the terminator.
    for (; i < maxLength - 1 && src[i]; ++i) dest[i] = src[i];
    dest[i] = '\0';
    return dest;
}

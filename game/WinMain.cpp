// The program's entry: one game object on the entry's own stack, run to its end.
#include <IL/il.h>

#include "game/CBrinewar.h"

// The command line is ignored. The result is the exit status: non-zero after a fatal error, so a
// script can tell a failed start from a quit.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    CoInitialize(nullptr);
    ilInit();
    int status;
    {
        CBrinewar app;
        status = app.Run(hInstance);
        ilShutDown();
    }
    CoUninitialize();
    return status;
}

int main(int, char**)
{
    char empty[1] = {0};
    return WinMain(GetModuleHandleA(nullptr), nullptr, empty, SW_SHOWNORMAL);
}

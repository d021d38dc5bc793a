// What the graphics stand-ins inside platform/ need from the window layer. Nothing outside
// platform/ includes this header.
//
// Every window is created with SDL_WINDOW_OPENGL; the graphics layer makes its own GL context on
// it. The display mode is a size the graphics layer renders at; it is letterboxed into the window
// (uniform scale, centred), and mouse messages and the cursor position are mapped back through
// the same rule, so the game always sees display-mode pixels.
//
// A window asked for as full screen (WS_EX_TOPMOST) is a borderless window of the desktop's size;
// with the environment variable BRINEWAR_WINDOWED=1 it is instead a plain window that takes the
// display mode's size. A window asked for as a plain window (WS_SYSMENU) keeps its own size.
#pragma once

#include "platform/win32.h"

struct SDL_Window;

// Null when the handle is not a window.
SDL_Window* PlatformGetSdlWindow(HWND hwnd);

// Sets the display mode's size (the window's client size as the game sees it). Ignored for a bad
// window or a size below 1.
void PlatformSetDisplayMode(HWND hwnd, int width, int height);

// The display mode's size; FALSE for a bad window.
BOOL PlatformGetDisplayMode(HWND hwnd, int* width, int* height);

// Where a mode of modeW x modeH lands inside an area of areaW x areaH: the largest uniform scale
// that fits, centred. Use it with the drawable size when presenting.
struct PlatformLetterbox {
    int x;
    int y;
    int width;
    int height;
    double scale;
};
PlatformLetterbox PlatformComputeLetterbox(int areaW, int areaH, int modeW, int modeH);

// Reads pending SDL events into the window queues (the window thread only; elsewhere a no-op).
void PlatformPumpEvents();

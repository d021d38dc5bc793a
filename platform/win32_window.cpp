// Window classes and windows: each window is an SDL window with a display-mode size.
#include <SDL.h>
#include <strings.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/gl_context.h"
#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"

namespace win32 {
namespace {

// Orders names without regard to letter case, so "Game" and "GAME" are one key. Both the class
// table and each window's properties use it.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    ATOM atom = 0;
};

// Held by shared pointer: a method that fetched the record under the lock can go on using it after
// DestroyWindow has taken it out of the table.
struct WindowRecord {
    HWND handle = nullptr;
    std::string className;
    WNDPROC proc = nullptr;
    DWORD thread = 0;
    SDL_Window* sdl = nullptr;
    uint32_t sdlId = 0;
    std::map<std::string, HANDLE, CaseLess> props;
    // The size the program believes its window has. GetClientRect reports it and mouse positions
    // are mapped to it, while the SDL window may be larger, as when a 640x480 mode is shown on a
    // 1920x1080 desktop.
    int modeWidth = 0;
    int modeHeight = 0;
    bool followsMode = false;  // a development window that takes the display mode's size
    bool visible = false;
    // Set by the first show and never cleared, so hiding and showing again does not activate the
    // window through ShowFirstTime a second time.
    bool shownOnce = false;
    // The last state announced with WM_ACTIVATEAPP; SetWindowActive compares against it to post
    // changes only.
    bool active = false;
};

// The tables shared by all threads. Hold StateLock while reading or changing them.
struct WindowState {
    std::map<std::string, WindowClass, CaseLess> classes;
    ATOM nextAtom = 0xC000;
    // Keyed by the handle's number. Handles only grow, so the map's order is the order of creation
    // and its last entry is the newest window.
    std::map<uintptr_t, std::shared_ptr<WindowRecord>> windows;
    // The first window gets 0x10000, the next 0x10010. Numbers are not handed out again when a
    // window goes, so an old handle finds nothing instead of a newer window.
    uintptr_t nextWindow = 0x10000;
};

WindowState& State() {
    static WindowState* state = new WindowState;  // outlives threads that post at exit
    return *state;
}

// The one thread that may use SDL's windows and events; 0 until EnsureVideo first succeeds.
std::atomic<DWORD> g_sdlThread{0};
std::atomic<uint32_t> g_wakeEvent{0};
// True while a wake event is on its way, so that many posts in a row put only one event in SDL's
// queue.
std::atomic<bool> g_wakePending{false};

// Under StateLock.
std::shared_ptr<WindowRecord> RecordLocked(HWND hwnd) {
    // The handle is looked up as a number and never dereferenced, so a null or stale one just
    // gives no record.
    auto& windows = State().windows;
    auto it = windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second;
}

// Takes StateLock itself, and a std::mutex can't be locked twice by one thread: code that already
// holds the lock must call RecordLocked.
std::shared_ptr<WindowRecord> Record(HWND hwnd) {
    std::lock_guard<std::mutex> guard(StateLock());
    auto record = RecordLocked(hwnd);
    if (!record) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return record;
}

// The first thread to get through becomes the SDL thread; from then on every other thread is
// refused, and so cannot create windows.
bool EnsureVideo() {
    DWORD self = GetCurrentThreadId();
    DWORD owner = g_sdlThread.load();
    if (owner != 0 && owner != self) {
        // SDL's windows and events belong to one thread.
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            SetLastError(ERROR_GEN_FAILURE);
            return false;
        }
        ApplyCursorCount();
    }
    // Registered once. If SDL has no event numbers left it returns (uint32_t)-1, which is kept,
    // and WakeSdlWait then sends nothing.
    if (g_wakeEvent.load() == 0) g_wakeEvent = SDL_RegisterEvents(1);
    // Claimed only after video has started, so a failed start leaves the role open for another try
    // from any thread.
    g_sdlThread = self;
    return true;
}

bool DevelopmentWindows() {
    const char* value = std::getenv("BRINEWAR_WINDOWED");
    return value && std::strcmp(value, "1") == 0;
}

// Call without StateLock, since SetWindowActive takes it.
void ShowFirstTime(WindowRecord& record) {
    if (record.shownOnce) return;
    record.shownOnce = true;
    SetWindowActive(record.handle, true);
}

}  // namespace

// The caller must hold StateLock, as IsWindow does; the same goes for WindowThread below. Neither
// sets the last error.
bool IsWindowHandle(HWND hwnd) { return RecordLocked(hwnd) != nullptr; }

DWORD WindowThread(HWND hwnd) {
    auto record = RecordLocked(hwnd);
    return record ? record->thread : 0;
}

WNDPROC WindowProcedure(HWND hwnd) {
    std::lock_guard<std::mutex> guard(StateLock());
    auto record = RecordLocked(hwnd);
    return record ? record->proc : nullptr;
}

bool CurrentThreadOwnsSdlWindows() {
    DWORD owner = g_sdlThread.load();
    return owner != 0 && owner == GetCurrentThreadId();
}

void WakeSdlWait() {
    // The window thread itself never sleeps with a message queued, so only other threads wake it.
    if (CurrentThreadOwnsSdlWindows()) return;
    uint32_t type = g_wakeEvent.load();
    // The order matters: the flag is raised only once the event type is known to be usable. Raised
    // earlier, it would stay set with no event coming to clear it, and later wakes would be
    // swallowed.
    if (type == 0 || type == (uint32_t)-1 || g_wakePending.exchange(true)) return;
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void WaitForSdlEvents(DWORD milliseconds) {
    SDL_Event event;
    // INFINITE becomes -1 in the cast, which SDL takes as waiting without a limit.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(milliseconds))) {
        // Cleared as soon as the wake event is taken out, so a post made from now on pushes a new
        // one.
        if (event.type == g_wakeEvent.load()) g_wakePending = false;
        TranslateSdlEvent(event);
    }
    // The wait yields one event at most; this handles the others that arrived with it.
    PlatformPumpEvents();
}

HWND WindowFromSdlId(uint32_t sdlWindowId) {
    std::lock_guard<std::mutex> guard(StateLock());
    for (auto& entry : State().windows)
        if (entry.second->sdlId == sdlWindowId) return entry.second->handle;
    return nullptr;
}

// The window created last among those still alive: with 0x10000 and 0x10010 open it is 0x10010,
// and 0x10000 again once that one is destroyed.
HWND PrimaryWindow() {
    std::lock_guard<std::mutex> guard(StateLock());
    auto& windows = State().windows;
    return windows.empty() ? nullptr : windows.rbegin()->second->handle;
}

// A copy, oldest window first, so the caller can walk it without the lock while windows come and
// go. A handle in it may have been destroyed by the time it is used.
std::vector<HWND> AllWindows() {
    std::lock_guard<std::mutex> guard(StateLock());
    std::vector<HWND> handles;
    for (auto& entry : State().windows) handles.push_back(entry.second->handle);
    return handles;
}

void SetWindowActive(HWND hwnd, bool active) {
    {
        std::lock_guard<std::mutex> guard(StateLock());
        auto record = RecordLocked(hwnd);
        if (!record || record->active == active) return;
        record->active = active;
    }
    PostMessageA(hwnd, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Undoes the letterbox. With a 640x480 mode in a 1920x1080 window the picture is 1440 wide and
// starts at x 240, so window x 240 gives (0.5 * 640 / 1440), mode x 0. Positions on the bars are
// not clamped: x 239 gives -1, where a plain cast instead of floor would round to 0 and look like
// a hit.
bool MapWindowToMode(HWND hwnd, int windowX, int windowY, POINT* mode) {
    auto record = Record(hwnd);
    if (!record) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(record->sdl, &width, &height);
    PlatformLetterbox box = PlatformComputeLetterbox(width, height, record->modeWidth, record->modeHeight);
    // The box is empty when the window or the mode has no area; going on would divide by zero.
    if (box.width <= 0 || box.height <= 0) return false;
    // A window pixel maps to the mode pixel under its centre.
    mode->x = static_cast<LONG>(std::floor((windowX + 0.5 - box.x) * record->modeWidth / box.width));
    mode->y = static_cast<LONG>(std::floor((windowY + 0.5 - box.y) * record->modeHeight / box.height));
    return true;
}

// The opposite of MapWindowToMode, aiming at the middle of the scaled pixel. In the same 1920x1080
// example mode x 0 covers 2.25 window pixels from 240 and maps to 240 + floor(1.125) = 241.
bool MapModeToWindow(HWND hwnd, int modeX, int modeY, int* windowX, int* windowY) {
    auto record = Record(hwnd);
    if (!record) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(record->sdl, &width, &height);
    PlatformLetterbox box = PlatformComputeLetterbox(width, height, record->modeWidth, record->modeHeight);
    if (record->modeWidth <= 0 || record->modeHeight <= 0) return false;
    *windowX = box.x + static_cast<int>(std::floor((modeX + 0.5) * box.width / record->modeWidth));
    *windowY = box.y + static_cast<int>(std::floor((modeY + 0.5) * box.height / record->modeHeight));
    return true;
}

}  // namespace win32

// ---- Bridge ----

SDL_Window* PlatformGetSdlWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    // The record keeps ownership: the pointer is good only until DestroyWindow.
    return record ? record->sdl : nullptr;
}

void PlatformSetDisplayMode(HWND hwnd, int width, int height) {
    if (width < 1 || height < 1) return;
    auto record = win32::Record(hwnd);
    if (!record) return;
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        record->modeWidth = width;
        record->modeHeight = height;
    }
    // A window covering the desktop keeps its size, and only the letterbox computed from the new
    // mode changes.
    if (record->followsMode) SDL_SetWindowSize(record->sdl, width, height);
}

BOOL PlatformGetDisplayMode(HWND hwnd, int* width, int* height) {
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    if (!record) return FALSE;
    if (width) *width = record->modeWidth;
    if (height) *height = record->modeHeight;
    return TRUE;
}

PlatformLetterbox PlatformComputeLetterbox(int areaW, int areaH, int modeW, int modeH) {
    PlatformLetterbox box{0, 0, 0, 0, 0.0};
    if (areaW <= 0 || areaH <= 0 || modeW <= 0 || modeH <= 0) return box;
    // The smaller ratio lets the whole picture fit. For 640x480 in 1920x1080 the ratios are 3 and
    // 2.25, so the box is 1440x1080 with bars of 240 at the left and right.
    box.scale = std::min(static_cast<double>(areaW) / modeW, static_cast<double>(areaH) / modeH);
    // Capped at the area, so rounding can't push the box past its edge.
    box.width = std::min(areaW, static_cast<int>(std::lround(modeW * box.scale)));
    box.height = std::min(areaH, static_cast<int>(std::lround(modeH * box.scale)));
    // When the spare pixels are odd in number, the extra one goes to the right, and likewise to
    // the bottom.
    box.x = (areaW - box.width) / 2;
    box.y = (areaH - box.height) / 2;
    return box;
}

void PlatformPumpEvents() {
    // Other threads may call this freely; for them it does nothing.
    if (!win32::CurrentThreadOwnsSdlWindows()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == win32::g_wakeEvent.load()) win32::g_wakePending = false;
        win32::TranslateSdlEvent(event);
    }
}

// ---- Classes ----

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto& state = win32::State();
    if (state.classes.count(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    win32::WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.proc = wc->lpfnWndProc;
    cls.instance = wc->hInstance;
    cls.atom = state.nextAtom++;
    state.classes.emplace(cls.name, cls);
    return cls.atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto& state = win32::State();
    auto it = state.classes.find(className);
    if (it == state.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class stays as long as any window was made from it. The comparison ignores case, as the
    // table's lookup does.
    for (auto& entry : state.windows) {
        if (strcasecmp(entry.second->className.c_str(), className) == 0) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    state.classes.erase(it);
    return TRUE;
}

// ---- Windows ----

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (!className) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto record = std::make_shared<win32::WindowRecord>();
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        auto& classes = win32::State().classes;
        auto it = classes.find(className);
        if (it == classes.end()) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return nullptr;
        }
        // Copied into the record, so that messages reach the procedure without another look at the
        // class table.
        record->className = it->second.name;
        record->proc = it->second.proc;
    }
    // Has to precede every other SDL call here, and also turns away a thread that is not the SDL
    // thread.
    if (!win32::EnsureVideo()) return nullptr;

    if (width <= 0 || width == CW_USEDEFAULT) width = 640;
    if (height <= 0 || height == CW_USEDEFAULT) height = 480;
    record->modeWidth = width;
    record->modeHeight = height;
    // A topmost window without a system menu is taken as a request for full screen.
    const bool fullScreen = (exStyle & WS_EX_TOPMOST) && !(style & WS_SYSMENU);
    const bool visible = (style & WS_VISIBLE) != 0;
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    int windowW = width, windowH = height;
    // The x and y asked for don't place the SDL window; they are only passed on in the creation
    // message.
    int windowX = SDL_WINDOWPOS_UNDEFINED, windowY = SDL_WINDOWPOS_UNDEFINED;
    SDL_DisplayMode desktop;
    if (fullScreen && !win32::DevelopmentWindows() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        flags |= SDL_WINDOW_BORDERLESS;
        windowW = desktop.w;
        windowH = desktop.h;
        windowX = windowY = 0;
    } else {
        // Reached by ordinary windows, which keep their size, and by full-screen ones that are
        // windowed for development or whose desktop size can't be read. Only the latter follow the
        // mode.
        record->followsMode = fullScreen;
    }
    // SDL applies the GL attributes when it creates a window, so any that are to count must be set
    // before that call.
    GlContext::PrepareForWindow();
    record->sdl = SDL_CreateWindow(windowName ? windowName : "", windowX, windowY, windowW, windowH, flags);
    if (!record->sdl) {
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    win32::ApplyCursorCount();
    record->sdlId = SDL_GetWindowID(record->sdl);
    record->thread = GetCurrentThreadId();
    record->visible = visible;
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        auto& state = win32::State();
        record->handle = reinterpret_cast<HWND>(state.nextWindow);
        state.nextWindow += 0x10;
        // In the table before the first message goes out, because the window procedure may already
        // use the handle while handling WM_NCCREATE.
        state.windows.emplace(reinterpret_cast<uintptr_t>(record->handle), record);
        win32::QueueOf(record->thread, true);
    }
    HWND hwnd = record->handle;

    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // Points at a local: the window procedure may read it during these two messages but must not
    // keep it.
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // The window's chance to refuse: 0 from WM_NCCREATE, in which case WM_CREATE is not sent, or
    // -1 from WM_CREATE. DefWindowProcA answers TRUE and 0, so a procedure that passes both on
    // accepts.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam) || SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(hwnd);
        // Set after DestroyWindow, so that nothing done there replaces the error the caller sees.
        SetLastError(ERROR_GEN_FAILURE);
        return nullptr;
    }
    // Reports the size asked for, not the desktop's, so it agrees with GetClientRect.
    SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(width, height));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(0, 0));
    SDL_StartTextInput();
    // A window created hidden is activated later, by its first ShowWindow.
    if (visible) win32::ShowFirstTime(*record);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    auto record = win32::Record(hwnd);
    if (!record) return FALSE;
    // Sent while the handle is still in the table, so the procedure can still read properties and
    // the like in its last messages.
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    {
        std::lock_guard<std::mutex> guard(win32::StateLock());
        win32::State().windows.erase(reinterpret_cast<uintptr_t>(hwnd));
        win32::ForgetWindowMessages(hwnd);
    }
    // The local pointer keeps the record alive past the erase, which is why its SDL window can
    // still be reached here.
    SDL_DestroyWindow(record->sdl);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(win32::StateLock());
    return win32::IsWindowHandle(hwnd) ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
    case WM_NCCREATE:
        // Anything but zero lets creation go on; the default of 0 would make CreateWindowExA fail.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    default:
        return 0;
    }
}

// Returns whether the window was visible before the call, not whether the call worked; FALSE also
// stands for an unknown handle.
BOOL ShowWindow(HWND hwnd, int command) {
    auto record = win32::Record(hwnd);
    if (!record) return FALSE;
    BOOL wasVisible = record->visible ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        SDL_HideWindow(record->sdl);
        record->visible = false;
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        SDL_MinimizeWindow(record->sdl);
        // Minimizing counts as losing activation but leaves the window marked visible.
        win32::SetWindowActive(hwnd, false);
        break;
    default:
        SDL_ShowWindow(record->sdl);
        if (command == SW_RESTORE) SDL_RestoreWindow(record->sdl);
        record->visible = true;
        win32::ShowFirstTime(*record);
        break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) {
    // Nothing is painted through messages: the graphics layer presents whole frames.
    return win32::Record(hwnd) ? TRUE : FALSE;
}

// Gives the display mode's size with the origin at 0, whatever the SDL window measures.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = RECT{0, 0, record->modeWidth, record->modeHeight};
    return TRUE;
}

// An existing value under the same name, in any letter case, is replaced. Only the handle is
// stored: what it refers to is not released here, nor when the window goes.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    record->props[name] = data;
    return TRUE;
}

// Null can mean no such property, an unknown window or a stored null; the last error is not set to
// tell them apart.
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
    if (!name) return nullptr;
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    if (!record) return nullptr;
    auto it = record->props.find(name);
    return it == record->props.end() ? nullptr : it->second;
}

// Hands the stored value back, so the caller can release what it refers to.
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
    if (!name) return nullptr;
    std::lock_guard<std::mutex> guard(win32::StateLock());
    auto record = win32::RecordLocked(hwnd);
    if (!record) return nullptr;
    auto it = record->props.find(name);
    if (it == record->props.end()) return nullptr;
    HANDLE data = it->second;
    record->props.erase(it);
    return data;
}

// SDL input as window messages; key state and the cursor as the game sees them.
#include <SDL.h>

#include <atomic>

#include "platform/gl_context.h"
#include "platform/sdl_bridge.h"
#include "platform/win32_internal.h"

namespace win32 {
namespace {

// The cursor in display-mode pixels, packed so that one load reads both halves.
std::atomic<uint64_t> g_cursor{0};
// Bit 15 is set while the key is down and bit 0 flips on each new press. NoteTakenMessage writes
// it when a thread takes a key message, so GetKeyState agrees with the messages handled so far,
// not with the newest SDL input.
std::atomic<SHORT> g_keyState[256];
std::atomic<int> g_cursorCount{0};
// MK_ flags of the mouse buttons now held. TranslateSdlEvent changes them as SDL reports a button,
// ahead of the thread taking the message.
std::atomic<WPARAM> g_buttons{0};

POINT Cursor() {
    uint64_t packed = g_cursor.load();
    return POINT{static_cast<LONG>(static_cast<uint32_t>(packed)), static_cast<LONG>(static_cast<uint32_t>(packed >> 32))};
}

// Each coordinate passes through uint32_t first. A negative x widened directly to 64 bits would
// sign-extend over y's half; this way x = -1, y = 2 packs as 0x00000002FFFFFFFF, and Cursor()
// casts each half back to a signed LONG.
void StoreCursor(LONG x, LONG y) {
    g_cursor = (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
}

// Returns 0 for a key without a mapping, which PostKey drops. The range tests rely on SDL
// numbering those keys consecutively; keypad 0 follows keypad 9 there, so it needs its own case
// below.
int VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
    }
}

WPARAM ModifierFlags() {
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? MK_SHIFT : 0) | ((mod & KMOD_CTRL) ? MK_CONTROL : 0);
}

WPARAM ButtonFlag(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
    }
}

UINT ButtonMessage(Uint8 button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
    }
}

// Mouse lParam: both coordinates as signed 16-bit halves.
void PostMouse(uint32_t sdlWindowId, UINT message, int windowX, int windowY) {
    HWND hwnd = WindowFromSdlId(sdlWindowId);
    POINT mode;
    // A position that MapWindowToMode rejects posts nothing, although a button event has already
    // updated g_buttons by then.
    if (!hwnd || !MapWindowToMode(hwnd, windowX, windowY, &mode)) return;
    // MAKELPARAM keeps the low 16 bits of each coordinate, so -1 travels as 0xFFFF and
    // GET_X_LPARAM in NoteTakenMessage reads it back as -1.
    PostMessageA(hwnd, message, g_buttons.load() | ModifierFlags(), MAKELPARAM(mode.x, mode.y));
}

void PostKey(const SDL_KeyboardEvent& key) {
    HWND hwnd = WindowFromSdlId(key.windowID);
    if (!hwnd) hwnd = PrimaryWindow();
    int vk = VirtualKey(key.keysym.sym);
    if (!hwnd || vk == 0) return;
    bool down = key.type == SDL_KEYDOWN;
    // Alt itself is tested by its key code because its own release can arrive with KMOD_ALT
    // already cleared.
    bool system = vk == VK_MENU || (key.keysym.mod & KMOD_ALT);
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1, scan code, bit 30 the previous state, bit 31 the transition.
    DWORD bits = 1u | ((static_cast<DWORD>(key.keysym.scancode) & 0xFFu) << 16);
    // With scancode 4, a first press gives 0x00040001, an auto-repeat 0x40040001 and a release
    // 0xC0040001.
    if (!down || key.repeat) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    PostMessageA(hwnd, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(bits));
}

// Characters come from SDL's text events rather than from PostKey, so keyboard layout and Shift
// are already applied.
void PostText(const SDL_TextInputEvent& text) {
    HWND hwnd = WindowFromSdlId(text.windowID);
    if (!hwnd) hwnd = PrimaryWindow();
    if (!hwnd) return;
    for (const char* c = text.text; *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        // Plain ASCII only: multi-byte characters have no single-byte code here, and 127 is no text.
        if (byte >= 32 && byte < 127) PostMessageA(hwnd, WM_CHAR, byte, 1);
    }
}

// Takes StateLock itself, as WindowThread and QueueOf require it. The mutex is not recursive, so a
// caller must not already hold it. Passing false to QueueOf keeps this query from creating a
// queue.
bool CloseQueued(HWND hwnd) {
    std::lock_guard<std::mutex> guard(StateLock());
    auto queue = QueueOf(WindowThread(hwnd), false);
    if (!queue) return false;
    for (const MSG& m : queue->messages)
        if (m.hwnd == hwnd && m.message == WM_CLOSE) return true;
    return false;
}

// Closing the last window can make SDL send both a window close event and SDL_QUIT; the check
// keeps a WM_CLOSE still waiting in the queue from being doubled.
void PostClose(HWND hwnd) {
    if (hwnd && !CloseQueued(hwnd)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

void OnWindowEvent(const SDL_WindowEvent& window) {
    HWND hwnd = WindowFromSdlId(window.windowID);
    if (!hwnd) return;
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        SetWindowActive(hwnd, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    // One minimise can produce both events, so this relies on SetWindowActive posting only when
    // the state changes.
    case SDL_WINDOWEVENT_MINIMIZED:
        SetWindowActive(hwnd, false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostClose(hwnd);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        // What the window showed may be gone: the next present draws its image again.
        if (GlContext* gl = GlContext::Existing()) gl->ForgetShownImage();
        break;
    default:
        break;
    }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        PostMouse(event.motion.windowID, WM_MOUSEMOVE, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = ButtonMessage(event.button.button, down);
        // Other buttons, such as the side ones, leave here before g_buttons is touched.
        if (message == 0) break;
        WPARAM flag = ButtonFlag(event.button.button);
        // The flags change before the post, so WM_LBUTTONDOWN carries MK_LBUTTON and WM_LBUTTONUP
        // no longer does.
        if (down) g_buttons |= flag;
        else g_buttons &= ~flag;
        PostMouse(event.button.windowID, message, event.button.x, event.button.y);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        PostKey(event.key);
        break;
    case SDL_TEXTINPUT:
        PostText(event.text);
        break;
    case SDL_WINDOWEVENT:
        OnWindowEvent(event.window);
        break;
    case SDL_QUIT:
        for (HWND hwnd : AllWindows()) PostClose(hwnd);
        break;
    default:
        break;
    }
}

void ApplyCursorCount() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(g_cursorCount.load() >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// The position is the stored cursor, which moves when a mouse message is taken or SetCursorPos
// runs, not when SDL reports motion.
void StampMessage(MSG& msg) {
    msg.time = GetTickCount();
    msg.pt = Cursor();
}

void NoteTakenMessage(const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A posted message can carry any wParam, so the index is checked against the table size.
        if (msg.wParam < 256) {
            std::atomic<SHORT>& state = g_keyState[msg.wParam];
            SHORT old = state.load();
            // The low bit toggles on each press, as for Caps Lock.
            SHORT toggled = (old & (SHORT)0x8000) ? (old & 1) : ((old & 1) ^ 1);
            // From 0, a press stores 0x8001; repeats find bit 15 set and keep bit 0; the release
            // leaves 0x0001. The next press stores 0x8000 and its release 0.
            state = static_cast<SHORT>(0x8000 | toggled);
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (msg.wParam < 256) g_keyState[msg.wParam] = static_cast<SHORT>(g_keyState[msg.wParam].load() & 1);
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (msg.hwnd) StoreCursor(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
        break;
    default:
        break;
    }
}

}  // namespace win32

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    return win32::g_keyState[virtualKey].load();
}

// The count nests: from 0, two hides give -2, and the pointer returns only after two shows bring
// it back to 0.
int ShowCursor(BOOL show) {
    int count = show ? ++win32::g_cursorCount : --win32::g_cursorCount;
    win32::ApplyCursorCount();
    return count;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = win32::Cursor();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    POINT current = win32::Cursor();
    if (current.x == x && current.y == y) return TRUE;  // no warp, so no extra motion
    // Stored before the warp, so GetCursorPos reports the new position at once, even when no
    // window exists or another thread owns the SDL windows and the warp is skipped.
    win32::StoreCursor(x, y);
    HWND hwnd = win32::PrimaryWindow();
    int windowX, windowY;
    if (hwnd && win32::CurrentThreadOwnsSdlWindows() && win32::MapModeToWindow(hwnd, x, y, &windowX, &windowY))
        SDL_WarpMouseInWindow(PlatformGetSdlWindow(hwnd), windowX, windowY);
    return TRUE;
}

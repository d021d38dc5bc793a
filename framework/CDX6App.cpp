/*
 * Runs a DirectDraw and Direct3D application from window creation to shutdown. Run creates the
 * interfaces, InitDevice builds the window, surfaces and device, MainLoop alternates messages with
 * frames, and DeleteDevice takes the device down again; derived behaviour enters through the hooks
 * called at these points. The object is itself the device interface handed to drawing code: each
 * call goes through CallDevice, which on failure restores the surfaces and tries once more.
 * m_bQuit and m_bFatal end the loop, while m_bActive decides whether frames are drawn.
 */
#include "framework/CDX6App.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/CDX6AppDirect3D3.h"
#include "framework/CLog.h"
#include "framework/MakeViewport.h"

namespace {

const char kClassName[] = "DX6APP";
const char kWindowTitle[] = "DirectX6 Application";
// The window property under this name holds the application pointer that StaticWndProc looks up.
const char kObjectProperty[] = "DX6APPPTR";

void LogError(const std::string& text) { CLog::GetInstance()->Write(CLog::LEVEL_ERROR, text); }

void LogProgress(const std::string& text) { CLog::GetInstance()->Write(CLog::LEVEL_PROGRESS, text); }

template <typename T>
void ReleaseAndClear(T*& p)
{
    // Clearing the pointer makes a second release harmless, which lets DeleteDevice run on a
    // device that was only partly built.
    if (p != nullptr) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace

// Nothing is created here; Run and InitDevice do that. m_pDevice points at this object and not at
// the real device, so calls through it get the restore and retry of CallDevice. The size, depth
// and full-screen values are defaults that InitDevice reads. The frame rate text stays "---" until
// the first full second has been counted.
CDX6App::CDX6App()
    : m_nFramesPresented(0),
      m_hInstance(nullptr),
      m_hWnd(nullptr),
      m_bQuit(0),
      m_bFatal(0),
      m_bReady(0),
      m_bFullScreen(1),
      m_pDirectDraw(nullptr),
      m_pDirectDraw4(nullptr),
      m_pPrimary(nullptr),
      m_pBackBuffer(nullptr),
      m_pZBuffer(nullptr),
      m_pDirect3D(nullptr),
      m_pDevice(this),
      m_pRealDevice(nullptr),
      m_pViewport(nullptr),
      m_nMouseX(0),
      m_nMouseY(0),
      m_nWidth(800),
      m_nHeight(600),
      m_nBitDepth(32),
      m_nStencilBits(0),
      m_WindowRect { 0, 0, 0, 0 },
      m_nCounterFrequency(0),
      m_nLastTick(0),
      m_nLastCounter(0),
      m_nTickAccumulator(0),
      m_nCounterAccumulator(0),
      m_nFrameCount(0),
      m_szFPS("---"),
      m_fTime(0.0),
      m_fFrameTime(0.0),
      m_bActive(0),
      m_bTimerStarted(0),
      m_bRestoring(false)
{
    std::memset(&m_DesktopMode, 0, sizeof m_DesktopMode);
    // DirectDraw checks dwSize on its structures, so each one is cleared and given its size before
    // use.
    m_DesktopMode.dwSize = sizeof m_DesktopMode;
    LARGE_INTEGER frequency;
    // If the call fails the frequency stays 0, which makes UpdateTimer use the tick count.
    if (QueryPerformanceFrequency(&frequency))
        m_nCounterFrequency = frequency.QuadPart;
}

// Run has released everything by the time the owner destroys the object.
CDX6App::~CDX6App() = default;

// ---------------------------------------------------------------------------------------------
// Hooks: the base application has nothing of its own to set up or draw.

HRESULT CDX6App::OneTimeSceneInit() { return S_OK; }
// Called at the end of each InitDevice, so again after a display mode change. A negative result
// makes InitDevice fail, yet DeleteDeviceObjects still runs afterwards; an override must therefore
// leave its members in a state the delete hook can handle.
HRESULT CDX6App::InitDeviceObjects() { return S_OK; }
// Called after the surfaces have their memory back but not their contents, so an override has to
// fill them again. Device calls that fail in here return their error at once and start no further
// restore.
HRESULT CDX6App::RestoreDeviceObjects() { return S_OK; }
// Called while the device and surfaces still exist, so resources tied to them can be released
// here. The result is ignored.
HRESULT CDX6App::DeleteDeviceObjects() { return S_OK; }
// Called at the end of Run on every path, even when DirectDraw could not be created or
// OneTimeSceneInit failed. An override must cope with things that were never set up.
HRESULT CDX6App::FinalCleanup() { return S_OK; }
// Called once per pass of the active loop, after the timer has been updated. A negative result
// starts a restore, but the back buffer is presented all the same.
HRESULT CDX6App::RenderFrame() { return S_OK; }

// UpdateTimer takes its time from this function, or from ReadTickCount when there is no
// performance counter.
BOOL CDX6App::ReadCounter(LARGE_INTEGER* pCounter) { return QueryPerformanceCounter(pCounter); }
DWORD CDX6App::ReadTickCount() { return GetTickCount(); }
HRESULT CDX6App::CreateDirectDraw(IDirectDraw** ppDirectDraw)
{
    // The null driver identifier selects the active display driver.
    return DirectDrawCreate(nullptr, ppDirectDraw, nullptr);
}

// The pointer is lent without a reference of its own and is null while no device exists. It
// changes when the device is rebuilt, so it should not be kept across a mode change.
IDirectDrawSurface4* CDX6App::GetBackBuffer() { return m_pBackBuffer; }

// ---------------------------------------------------------------------------------------------

int CDX6App::Run(HINSTANCE hInstance)
{
    // InitDevice needs the instance for each window it creates, including those made after a mode
    // change.
    m_hInstance = hInstance;

    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = 0;
    // The static procedure finds the object belonging to the window and passes the message to
    // WndProc.
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);

    // Both interfaces are kept: the newer one does nearly all the work, and ChangeDisplayMode
    // reads the current mode through the older one.
    if (CreateDirectDraw(&m_pDirectDraw) < 0) {
        LogError("ERROR: can't create Direct Draw object");
        m_bFatal = 1;
    } else if (m_pDirectDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&m_pDirectDraw4)) < 0) {
        LogError("ERROR: can't query IDirectDraw4 interface");
        m_bFatal = 1;
    }

    // The test short-circuits, so the scene hook runs only when both interfaces exist.
    if (m_bFatal || OneTimeSceneInit() < 0) {
        m_bFatal = 1;
        LogError("ERROR: while one time scene initializing");
        LogProgress("> =============Closing application ===============");
    } else {
        // A failed InitDevice leaves whatever it had already built, so DeleteDevice below runs on
        // this path as well.
        if (InitDevice() < 0) {
            m_bFatal = 1;
            LogError("ERROR: while device initializing process");
        } else {
            LogProgress("> ========= Application rendering cycle ==========");
            // A close message handled while the device was being built has already set the flag,
            // and then no frame is drawn.
            if (!m_bQuit)
                MainLoop();
        }
        LogProgress("> =============Closing application ===============");
        DeleteDevice();
    }

    // The hook runs before the DirectDraw interfaces go, so it may still use them. The window
    // class is unregistered last because a class cannot be removed while a window of it exists.
    FinalCleanup();
    ReleaseAndClear(m_pDirectDraw4);
    ReleaseAndClear(m_pDirectDraw);
    UnregisterClassA(kClassName, m_hInstance);
    // Scripts and CI tell a fatal start or end from a normal quit by the exit status.
    return m_bFatal ? 1 : 0;
}

void CDX6App::MainLoop()
{
    // The flags are tested again after each step that can run outside code, since a message or a
    // hook may change them at any of these points.
    do {
        if (m_bFatal)
            break;
        // Gives up the rest of the time slice on each pass, so the loop does not keep a processor
        // fully busy.
        Sleep(1);

        MSG msg;
        if (!m_bActive) {
            // Nothing is drawn while inactive: wait for the next message of the window.
            if (GetMessageA(&msg, m_hWnd, 0, 0) == -1) {
                LogError("ERROR: can't get window messages");
                m_bFatal = 1;
                break;
            }
            DispatchMessageA(&msg);
            TranslateMessage(&msg);
        } else {
            if (m_bQuit)
                break;
            // The queue is emptied before a frame is drawn. The active flag is part of the
            // condition because a dispatched message may deactivate the application, after which
            // the blocking branch takes over.
            while (m_bActive && !m_bFatal && PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&msg);
                TranslateMessage(&msg);
                if (m_bQuit)
                    break;
            }
        }
        if (m_bQuit)
            break;

        if (m_bActive && !m_bFatal) {
            // The timer goes first so that RenderFrame sees the time of its own frame.
            UpdateTimer();
            if (RenderFrame() < 0)
                RestoreDevice();
            // Presented even after a failed frame.
            if (Present() < 0)
                RestoreDevice();
        }
    } while (!m_bQuit);
}

// ---------------------------------------------------------------------------------------------

HRESULT CDX6App::EnumZBufferFormatCallback(DDPIXELFORMAT* pFormat, void* pContext)
{
    // The first format that fits wins: it is copied out and the enumeration is cancelled. If none
    // fits, bFound stays false and InitDevice reports the failure.
    ZBufferFormatChoice* choice = static_cast<ZBufferFormatChoice*>(pContext);
    if (pFormat == nullptr || choice == nullptr)
        return D3DENUMRET_CANCEL;
    // D3DENUMRET_OK means "go on", so this skips formats without depth and those under 16 bits.
    if (!(pFormat->dwFlags & DDPF_ZBUFFER) || pFormat->dwZBufferBitDepth < 16)
        return D3DENUMRET_OK;
    const bool hasStencil = (pFormat->dwFlags & DDPF_STENCILBUFFER) != 0;
    // A stencil request is a minimum: asking for 4 bits accepts a format with 8. With no request,
    // formats that have a stencil are passed over.
    if (choice->dwStencilBits > 0) {
        if (!hasStencil || pFormat->dwStencilBitDepth < choice->dwStencilBits)
            return D3DENUMRET_OK;
    } else if (hasStencil) {
        return D3DENUMRET_OK;
    }
    // The structure is copied because the pointer is good only during the callback.
    choice->format = *pFormat;
    choice->bFound = true;
    return D3DENUMRET_CANCEL;
}

HRESULT CDX6App::InitDevice()
{
    // Builds in order of dependence: window, cooperative level, primary surface, back buffer,
    // Direct3D, depth buffer, device, viewport. An error returns at once without undoing earlier
    // steps, so the caller must follow a failure with DeleteDevice.
    LogProgress("> Device initializing...");
    m_bReady = 0;
    m_nFramesPresented = 0;
    HRESULT hr;

    if (m_bFullScreen) {
        // Passing this object as the creation parameter is what lets StaticWndProc connect the
        // window to it. Messages already arrive during this call, before m_hWnd has been assigned.
        m_hWnd = CreateWindowExA(WS_EX_TOPMOST, kClassName, kWindowTitle, WS_POPUP | WS_VISIBLE, 0, 0,
            static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), nullptr, nullptr, m_hInstance, this);
        if (m_hWnd == nullptr) {
            LogError("ERROR: can't create window");
            return E_FAIL;
        }
        std::memset(&m_DesktopMode, 0, sizeof m_DesktopMode);
        m_DesktopMode.dwSize = sizeof m_DesktopMode;
        // The mode is read before SetDisplayMode replaces it.
        if ((hr = m_pDirectDraw4->GetDisplayMode(&m_DesktopMode)) < 0) {
            LogError("ERROR: can't get current display mode");
            return hr;
        }
        // DirectDraw allows a full-screen mode change only at the exclusive level, so this has to
        // come before SetDisplayMode.
        if ((hr = m_pDirectDraw4->SetCooperativeLevel(m_hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) < 0) {
            LogError("ERROR: can't set cooperative level");
            return hr;
        }
        if ((hr = m_pDirectDraw4->SetDisplayMode(m_nWidth, m_nHeight, m_nBitDepth, 0, 0)) < 0) {
            LogError("ERROR: can't set display mode");
            return hr;
        }
    } else {
        m_hWnd = CreateWindowExA(0, kClassName, kWindowTitle, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 0, 0,
            static_cast<int>(m_nWidth), static_cast<int>(m_nHeight), nullptr, nullptr, m_hInstance, this);
        if (m_hWnd == nullptr) {
            LogError("ERROR: can't create window");
            return E_FAIL;
        }
        // The client area may differ from the size asked for. Taking the size back from it makes
        // the back buffer, depth buffer and viewport agree with what is visible.
        RECT client;
        GetClientRect(m_hWnd, &client);
        m_nWidth = static_cast<DWORD>(client.right);
        m_nHeight = static_cast<DWORD>(client.bottom);
        if ((hr = m_pDirectDraw4->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL)) < 0) {
            LogError("ERROR: can't set cooperative level");
            return hr;
        }
    }

    DDSURFACEDESC2 ddsd;
    std::memset(&ddsd, 0, sizeof ddsd);
    ddsd.dwSize = sizeof ddsd;
    if (m_bFullScreen) {
        // One back buffer makes a chain of two surfaces, which Present flips.
        ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        ddsd.dwBackBufferCount = 1;
        ddsd.ddsCaps.dwCaps
            = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    } else {
        ddsd.dwFlags = DDSD_CAPS;
        ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    }
    if ((hr = m_pDirectDraw4->CreateSurface(&ddsd, &m_pPrimary, nullptr)) < 0) {
        LogError("ERROR: while primary device creating");
        return hr;
    }

    // In full screen the back buffer was created along with the primary and is only fetched here.
    // In a window a primary cannot be flipped, so a separate surface of the client's size is
    // created and Present copies it.
    if (m_bFullScreen) {
        DDSCAPS2 caps;
        std::memset(&caps, 0, sizeof caps);
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        if ((hr = m_pPrimary->GetAttachedSurface(&caps, &m_pBackBuffer)) < 0) {
            LogError("ERROR: can't get attached surface");
            return hr;
        }
    } else {
        std::memset(&ddsd, 0, sizeof ddsd);
        ddsd.dwSize = sizeof ddsd;
        ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        ddsd.dwWidth = m_nWidth;
        ddsd.dwHeight = m_nHeight;
        ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
        if ((hr = m_pDirectDraw4->CreateSurface(&ddsd, &m_pBackBuffer, nullptr)) < 0) {
            LogError("ERROR: while Back-Buffer creating");
            return hr;
        }
    }

    IDirect3D3* pDirect3D = nullptr;
    // A local pointer receives the interface because m_pDirect3D holds the wrapper object built
    // around it, and later Direct3D calls go through that wrapper.
    if ((hr = m_pDirectDraw4->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&pDirect3D))) < 0) {
        LogError("ERROR: can't query IDirect3D2 interface");
        return hr;
    }
    m_pDirect3D = new CDX6AppDirect3D3(pDirect3D);

    ZBufferFormatChoice choice;
    std::memset(&choice, 0, sizeof choice);
    choice.dwStencilBits = m_nStencilBits;
    // The result is judged by bFound alone, since a finished enumeration does not mean that a
    // format was accepted.
    m_pDirect3D->EnumZBufferFormats(IID_IDirect3DHALDevice, EnumZBufferFormatCallback, &choice);
    if (!choice.bFound) {
        LogError("ERROR: can't enumerate Z-Buffer formats");
        return DDERR_EXCEPTION;
    }

    std::memset(&ddsd, 0, sizeof ddsd);
    ddsd.dwSize = sizeof ddsd;
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    // A depth buffer must match its render target in size, so both use the same members.
    ddsd.dwWidth = m_nWidth;
    ddsd.dwHeight = m_nHeight;
    ddsd.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    ddsd.ddpfPixelFormat = choice.format;
    if ((hr = m_pDirectDraw4->CreateSurface(&ddsd, &m_pZBuffer, nullptr)) < 0) {
        LogError("ERROR: while creating Z-Buffer surface");
        return hr;
    }
    // The depth buffer has to be attached before the device is created, because the device takes
    // it from the render target at that moment.
    if ((hr = m_pBackBuffer->AddAttachedSurface(m_pZBuffer)) < 0) {
        LogError("ERROR: can't add attached surface (Z-Buffer)");
        return hr;
    }

    // The real device is stored apart from m_pDevice, which keeps pointing at this object so that
    // callers never bypass CallDevice.
    if ((hr = m_pDirect3D->CreateDevice(IID_IDirect3DHALDevice, m_pBackBuffer, &m_pRealDevice, nullptr)) < 0) {
        LogError("ERROR: while creating Direct3D device");
        return hr;
    }
    m_pDevice = this;

    if ((hr = m_pDirect3D->CreateViewport(&m_pViewport, nullptr)) < 0) {
        LogError("ERROR: while creating viewport");
        return hr;
    }
    // The viewport must belong to the device before its data can be set and before it can be made
    // current, which fixes the order of the next three calls.
    if ((hr = m_pDevice->AddViewport(m_pViewport)) < 0) {
        LogError("ERROR: can't add viewport");
        return hr;
    }
    D3DVIEWPORT2 vp = MakeViewport(0, 0, m_nWidth, m_nHeight);
    if ((hr = m_pViewport->SetViewport2(&vp)) < 0) {
        LogError("ERROR: can't set viewport (Viewport)");
        return hr;
    }
    if ((hr = m_pDevice->SetCurrentViewport(m_pViewport)) < 0) {
        LogError("ERROR: can't set current viewport (D3D device)");
        return hr;
    }

    // Set before the hook runs, so that DeleteDevice calls the delete hook even if
    // InitDeviceObjects fails halfway.
    m_bReady = 1;
    POINT cursor = { 0, 0 };
    // Gives the mouse position a value before the first mouse message. The cursor is reported in
    // screen coordinates, so the window's origin is subtracted: a cursor at 300 with the window at
    // 100 gives 200.
    GetCursorPos(&cursor);
    m_nMouseX = cursor.x - m_WindowRect.left;
    m_nMouseY = cursor.y - m_WindowRect.top;
    LogProgress("> Device initializing... done");
    hr = InitDeviceObjects();
    // Time spent loading must not count as a frame, so the next UpdateTimer starts afresh.
    m_bTimerStarted = 0;
    return hr;
}

HRESULT CDX6App::DeleteDevice()
{
    // Tears down in roughly the reverse order of InitDevice and accepts any stage of completion,
    // since each pointer is tested before its release. The warning below is therefore normal after
    // a failed InitDevice.
    LogProgress("> Device deleting...");
    if (!m_bReady)
        LogError("WARNING: Device not initialized. Trying to delete.");
    else
        DeleteDeviceObjects();
    // The device objects are gone from here on, even if leaving exclusive mode fails below: a second
    // delete must not run the delete hook again.
    m_bReady = 0;

    // The viewport and device go before the surfaces they draw to, and the Direct3D object goes
    // after everything that was created from it.
    ReleaseAndClear(m_pViewport);
    if (m_pRealDevice != nullptr) {
        // Releasing through the application object releases the real device.
        m_pDevice->Release();
        // Release does not clear this pointer. It must be null here because the forwarding methods
        // take it as the sign that a device exists.
        m_pRealDevice = nullptr;
    }
    ReleaseAndClear(m_pZBuffer);
    ReleaseAndClear(m_pBackBuffer);
    ReleaseAndClear(m_pPrimary);
    ReleaseAndClear(m_pDirect3D);

    if (m_bFullScreen && m_pDirectDraw4 != nullptr && m_hWnd != nullptr) {
        // The cooperative level is tied to the window, so exclusive mode has to be left while the
        // window still exists. On failure the window is kept and m_hWnd stays set.
        HRESULT hr = m_pDirectDraw4->SetCooperativeLevel(m_hWnd, DDSCL_NORMAL);
        if (hr < 0) {
            LogError("WARNING: can't set normal cooperative level");
            return hr;
        }
    }
    if (m_hWnd != nullptr) {
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    LogProgress("> Device deleting... done");
    return S_OK;
}

HRESULT CDX6App::RestoreDevice()
{
    // Without a device there is nothing to restore; the caller's failure stands.
    if (m_pRealDevice == nullptr)
        return DDERR_NOTINITIALIZED;
    // While this is set, CallDevice returns errors directly. Without it a device call failing
    // inside the restore hook would start another restore, and so on without end.
    m_bRestoring = true;
    LogProgress("> Device restoring...");
    if (m_pDirectDraw4 != nullptr)
        m_pDirectDraw4->RestoreAllSurfaces();
    LogProgress("> Device restoring... done");
    HRESULT hr = RestoreDeviceObjects();
    m_bRestoring = false;
    // The time taken by the restore is kept out of the next frame time.
    m_bTimerStarted = 0;
    return hr;
}

HRESULT CDX6App::Present()
{
    if (m_pPrimary == nullptr || m_pBackBuffer == nullptr)
        return DDERR_NOTINITIALIZED;
    HRESULT hr;
    // Full screen swaps the surfaces, after which m_pBackBuffer refers to the memory shown before,
    // so a frame cannot count on finding its predecessor there. In a window the buffer is copied
    // and keeps its contents.
    if (m_bFullScreen) {
        if ((hr = m_pPrimary->Flip(nullptr, DDFLIP_WAIT)) < 0) {
            LogError("ERROR: can't flip surfaces");
            return hr;
        }
    } else {
        RECT source = { 0, 0, static_cast<LONG>(m_nWidth), static_cast<LONG>(m_nHeight) };
        // The primary covers the whole screen, so the target rectangle is in screen coordinates.
        // WM_MOVE keeps it up to date.
        if ((hr = m_pPrimary->Blt(&m_WindowRect, m_pBackBuffer, &source, DDBLT_WAIT, nullptr)) < 0) {
            LogError("ERROR: can't blit surfaces");
            return hr;
        }
    }
    // Counts successful presents only, starting from zero at each InitDevice.
    ++m_nFramesPresented;
    return S_OK;
}

HRESULT CDX6App::UpdateTimer()
{
    // Both branches produce the same results: m_fTime and m_fFrameTime in milliseconds, and the
    // frame rate text once a second. The choice depends only on whether a performance counter was
    // found.
    if (m_nCounterFrequency != 0) {
        LARGE_INTEGER reading;
        reading.QuadPart = 0;
        ReadCounter(&reading);
        const int64_t c = reading.QuadPart;
        // The first reading after a reset becomes its own predecessor, so that frame has a
        // duration of zero and not the length of the pause.
        if (!m_bTimerStarted) {
            m_nLastCounter = c;
            m_bTimerStarted = 1;
        }
        // With a frequency of 1000000 a reading of 2500000 is 2500 ms. Multiplying as double
        // avoids integer overflow for large readings.
        m_fTime = static_cast<double>(c) * 1000.0 / static_cast<double>(m_nCounterFrequency);
        // A reading below the last one starts the count again from the counter's origin.
        const int64_t elapsed = c < m_nLastCounter ? c : c - m_nLastCounter;
        m_fFrameTime = static_cast<double>(elapsed) * 1000.0 / static_cast<double>(m_nCounterFrequency);
        m_nCounterAccumulator += elapsed;
        m_nLastCounter = c;
        ++m_nFrameCount;
        if (m_nCounterAccumulator >= m_nCounterFrequency) {
            // The excess is carried over and not dropped: at a frequency of 1000000 a sum of
            // 1010000 leaves 10000 for the next second. This keeps the measured seconds from
            // drifting.
            m_nCounterAccumulator -= m_nCounterFrequency;
            std::snprintf(m_szFPS, sizeof m_szFPS, "%u", static_cast<unsigned>(m_nFrameCount));
            m_nFrameCount = 0;
        }
    } else {
        // The tick count is already in milliseconds and needs no scaling.
        const DWORD t = ReadTickCount();
        m_fTime = static_cast<double>(t);
        if (!m_bTimerStarted) {
            m_nLastTick = t;
            m_bTimerStarted = 1;
        }
        // Unsigned difference: the 49-day wrap of the tick count gives the true short interval.
        const DWORD elapsed = t - m_nLastTick;
        // For example, a tick of 5 after 4294967291 gives 10 ms.
        m_fFrameTime = static_cast<double>(elapsed);
        m_nTickAccumulator += elapsed;
        m_nLastTick = t;
        ++m_nFrameCount;
        if (m_nTickAccumulator >= 1000) {
            // As in the other branch the remainder is kept, here out of 1000 ms.
            m_nTickAccumulator -= 1000;
            std::snprintf(m_szFPS, sizeof m_szFPS, "%u", static_cast<unsigned>(m_nFrameCount));
            m_nFrameCount = 0;
        }
    }
    return S_OK;
}

HRESULT CDX6App::ChangeDisplayMode()
{
    LogProgress("> Display mode changing...");
    // The caller stores the wanted size and depth in the members first and then calls this. The
    // mode read here serves both to detect that nothing has to change and as the one to go back
    // to.
    DDSURFACEDESC2 current;
    std::memset(&current, 0, sizeof current);
    current.dwSize = sizeof current;
    HRESULT hr = m_pDirectDraw->GetDisplayMode(&current);
    if (hr < 0) {
        LogError("ERROR: can't get current display mode");
        return hr;
    }
    // A windowed application uses the desktop's mode, so there is nothing to switch.
    if (!m_bFullScreen)
        return S_OK;
    if (current.dwWidth == m_nWidth && current.dwHeight == m_nHeight
        && current.ddpfPixelFormat.dwRGBBitCount == m_nBitDepth)
        return S_OK;

    if ((hr = DeleteDevice()) < 0) {
        // The device objects are gone and the window is stuck in exclusive mode: nothing can draw.
        LogError("ERROR: while device deleting process");
        m_bFatal = 1;
        return hr;
    }
    // The device cannot outlive the mode change, so everything is rebuilt and InitDeviceObjects
    // runs again. Pointers to the old surfaces are no longer valid.
    if ((hr = InitDevice()) < 0) {
        LogError("ERROR: while device initializing process");
        LogError("WARNING: going back to the previous display mode");
        // Clears away what the failed attempt had built before the second one starts.
        DeleteDevice();
        // If 1024 x 768 was asked for and failed on an 800 x 600 screen, the members return to 800
        // x 600 and the old mode is built again.
        m_nWidth = current.dwWidth;
        m_nHeight = current.dwHeight;
        m_nBitDepth = current.ddpfPixelFormat.dwRGBBitCount;
        if (InitDevice() < 0) {
            LogError("ERROR: can't go back to the previous display mode");
            m_bFatal = 1;
        }
        // The first error is returned even when going back succeeded, so the caller learns that
        // its mode was refused. Only a second failure is fatal.
        return hr;
    }
    LogProgress("> Display mode changing... done");
    return S_OK;
}

HRESULT CDX6App::SetTextureTarget(IDirectDrawSurface4* pSurface, const RECT* pRect)
{
    if (pSurface == nullptr) {
        LogError("ERROR (CDX6App::SetTextureTarget): can't set rendertarget");
        return DDERR_INVALIDPARAMS;
    }
    D3DVIEWPORT2 vp;
    if (pRect != nullptr) {
        // The rectangle's right and bottom are exclusive: (10, 20, 110, 70) gives a viewport at
        // (10, 20) of 100 by 50.
        vp = MakeViewport(static_cast<DWORD>(pRect->left), static_cast<DWORD>(pRect->top),
            static_cast<DWORD>(pRect->right - pRect->left), static_cast<DWORD>(pRect->bottom - pRect->top));
    } else {
        // Without a rectangle the viewport covers the whole surface. Passing the back buffer this
        // way therefore returns drawing to the full frame.
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        pSurface->GetSurfaceDesc(&desc);
        vp = MakeViewport(0, 0, desc.dwWidth, desc.dwHeight);
    }
    // The target changes before the viewport, so that the new area is applied to the surface it
    // was computed for. If the viewport then fails, the new target stays in place.
    HRESULT hr = m_pDevice->SetRenderTarget(pSurface, 0);
    if (hr < 0) {
        LogError("ERROR (CDX6App::SetTextureTarget): can't set rendertarget");
        return hr;
    }
    if ((hr = m_pViewport->SetViewport2(&vp)) < 0) {
        LogError("ERROR (CDX6App::SetTextureTarget): can't set viewport (Viewport)");
        return hr;
    }
    return S_OK;
}

// ---------------------------------------------------------------------------------------------

LRESULT CALLBACK CDX6App::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CDX6App* app;
    // The pointer given to CreateWindowExA arrives here and is stored with the window for later
    // messages.
    if (uMsg == WM_CREATE) {
        const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        app = create != nullptr ? static_cast<CDX6App*>(create->lpCreateParams) : nullptr;
        SetPropA(hWnd, kObjectProperty, app);
    } else {
        // Windows sends some messages before WM_CREATE. The property is not there yet, so the
        // pointer is null and default handling applies.
        app = static_cast<CDX6App*>(GetPropA(hWnd, kObjectProperty));
    }
    if (app != nullptr)
        return app->WndProc(hWnd, uMsg, wParam, lParam);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

LRESULT CDX6App::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CLOSE:
        // Not passed on: the window lives until the device is deleted.
        LogProgress("(Closing window. Probably Alt+F4)");
        // Only the flag is set; MainLoop sees it after the dispatch and leaves, and Run then
        // deletes the device and the window.
        m_bQuit = 1;
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam != 0) {
            m_bActive = 1;
            LogProgress("(Application activated)");
        } else {
            LogProgress("(Application disactivated)");
            m_bActive = 0;
            // Time spent in the background would otherwise show up as one very long frame on
            // return.
            m_bTimerStarted = 0;
        }
        return 0;
    case WM_MOVE: {
        // Signed: a window left of or above the screen origin has negative coordinates.
        const LONG x = GET_X_LPARAM(lParam);
        const LONG y = GET_Y_LPARAM(lParam);
        // The message carries the client area's corner in screen coordinates, which is what
        // Present needs. With x = -20 and a width of 800 the right edge is 780.
        m_WindowRect.left = x;
        m_WindowRect.top = y;
        m_WindowRect.right = x + static_cast<LONG>(m_nWidth);
        m_WindowRect.bottom = y + static_cast<LONG>(m_nHeight);
        break;
    }
    case WM_MOUSEMOVE:
        // Signed: a captured drag can leave the window to the left or the top.
        m_nMouseX = GET_X_LPARAM(lParam);
        // These are client coordinates, the same system InitDevice uses for the starting position.
        m_nMouseY = GET_Y_LPARAM(lParam);
        break;
    default: break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The device interface.

HRESULT CDX6App::QueryInterface(REFIID riid, void** ppvObject)
{
    // Without a device the out pointer is cleared, as COM callers expect on failure. With one, the
    // caller gets an interface of the real device, and calls through that do not pass CallDevice.
    if (m_pRealDevice == nullptr) {
        if (ppvObject != nullptr)
            *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    return m_pRealDevice->QueryInterface(riid, ppvObject);
}

// References are counted on the real device. They do not keep this object alive; its lifetime is
// its owner's concern.
ULONG CDX6App::AddRef() { return m_pRealDevice != nullptr ? m_pRealDevice->AddRef() : 0; }

ULONG CDX6App::Release() { return m_pRealDevice != nullptr ? m_pRealDevice->Release() : 0; }

template <typename Call>
HRESULT CDX6App::CallDevice(Call&& call)
{
    // No device (before the first creation, after a delete or a failed mode change): nothing to
    // call and nothing a restore could bring back.
    if (m_pRealDevice == nullptr)
        return DDERR_NOTINITIALIZED;
    // The call may run a second time below, so its arguments must still be good after a restore.
    // An enumeration can report items to its callback twice.
    HRESULT hr = call(m_pRealDevice);
    // Other success codes are reduced to D3D_OK, so callers cannot tell them apart.
    if (hr >= 0)
        return D3D_OK;
    if (m_bRestoring)
        return hr;
    // Any failure leads here, not just a lost surface. If the restore fails too, its error
    // replaces that of the call.
    HRESULT restored = RestoreDevice();
    if (restored < 0) {
        LogError("ERROR: while device restoring caused by surface loosing");
        return restored;
    }
    // The restore hook is outside code and may have deleted the device, so the pointer is tested
    // again before the retry. The retry's result is returned as it is, with no further attempt.
    if (m_pRealDevice == nullptr)
        return DDERR_NOTINITIALIZED;
    return call(m_pRealDevice);
}

// Every device method but the three of IUnknown: forwarded by the rule of CallDevice.
#define FORWARD_TO_DEVICE(Method, Params, Args)                                                                        \
    HRESULT CDX6App::Method Params                                                                                     \
    {                                                                                                                  \
        return CallDevice([&](IDirect3DDevice3* d) { return d->Method Args; });                                        \
    }

// The lambda captures the arguments by reference, which is enough because CallDevice runs it
// before the method returns. A new device method needs one more line here, with the parameter list
// first and the bare argument names second.
FORWARD_TO_DEVICE(GetCaps, (LPD3DDEVICEDESC lpHWDesc, LPD3DDEVICEDESC lpHELDesc), (lpHWDesc, lpHELDesc))
FORWARD_TO_DEVICE(GetStats, (LPD3DSTATS lpStats), (lpStats))
FORWARD_TO_DEVICE(AddViewport, (IDirect3DViewport3 * lpViewport), (lpViewport))
FORWARD_TO_DEVICE(DeleteViewport, (IDirect3DViewport3 * lpViewport), (lpViewport))
FORWARD_TO_DEVICE(NextViewport, (IDirect3DViewport3 * lpReference, IDirect3DViewport3** lplpViewport, DWORD dwFlags),
    (lpReference, lplpViewport, dwFlags))
FORWARD_TO_DEVICE(
    EnumTextureFormats, (LPD3DENUMPIXELFORMATSCALLBACK lpCallback, LPVOID lpContext), (lpCallback, lpContext))
FORWARD_TO_DEVICE(BeginScene, (), ())
FORWARD_TO_DEVICE(EndScene, (), ())
FORWARD_TO_DEVICE(GetDirect3D, (IDirect3D3 * *lplpD3D), (lplpD3D))
FORWARD_TO_DEVICE(SetCurrentViewport, (IDirect3DViewport3 * lpViewport), (lpViewport))
FORWARD_TO_DEVICE(GetCurrentViewport, (IDirect3DViewport3 * *lplpViewport), (lplpViewport))
FORWARD_TO_DEVICE(SetRenderTarget, (IDirectDrawSurface4 * lpSurface, DWORD dwFlags), (lpSurface, dwFlags))
FORWARD_TO_DEVICE(GetRenderTarget, (IDirectDrawSurface4 * *lplpSurface), (lplpSurface))
FORWARD_TO_DEVICE(
    Begin, (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, DWORD dwFlags), (type, dwVertexTypeDesc, dwFlags))
FORWARD_TO_DEVICE(BeginIndexed,
    (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwNumVertices, DWORD dwFlags),
    (type, dwVertexTypeDesc, lpVertices, dwNumVertices, dwFlags))
FORWARD_TO_DEVICE(Vertex, (LPVOID lpVertex), (lpVertex))
FORWARD_TO_DEVICE(Index, (WORD wIndex), (wIndex))
FORWARD_TO_DEVICE(End, (DWORD dwFlags), (dwFlags))
FORWARD_TO_DEVICE(GetRenderState, (D3DRENDERSTATETYPE state, LPDWORD lpValue), (state, lpValue))
FORWARD_TO_DEVICE(SetRenderState, (D3DRENDERSTATETYPE state, DWORD dwValue), (state, dwValue))
FORWARD_TO_DEVICE(GetLightState, (D3DLIGHTSTATETYPE state, LPDWORD lpValue), (state, lpValue))
FORWARD_TO_DEVICE(SetLightState, (D3DLIGHTSTATETYPE state, DWORD dwValue), (state, dwValue))
FORWARD_TO_DEVICE(SetTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix), (state, lpMatrix))
FORWARD_TO_DEVICE(GetTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix), (state, lpMatrix))
FORWARD_TO_DEVICE(MultiplyTransform, (D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix), (state, lpMatrix))
FORWARD_TO_DEVICE(DrawPrimitive,
    (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwVertexCount, DWORD dwFlags),
    (type, dwVertexTypeDesc, lpVertices, dwVertexCount, dwFlags))
FORWARD_TO_DEVICE(DrawIndexedPrimitive,
    (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwVertexCount, LPWORD lpIndices,
        DWORD dwIndexCount, DWORD dwFlags),
    (type, dwVertexTypeDesc, lpVertices, dwVertexCount, lpIndices, dwIndexCount, dwFlags))
FORWARD_TO_DEVICE(SetClipStatus, (LPD3DCLIPSTATUS lpStatus), (lpStatus))
FORWARD_TO_DEVICE(GetClipStatus, (LPD3DCLIPSTATUS lpStatus), (lpStatus))
FORWARD_TO_DEVICE(DrawPrimitiveStrided,
    (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPD3DDRAWPRIMITIVESTRIDEDDATA lpData, DWORD dwVertexCount,
        DWORD dwFlags),
    (type, dwVertexTypeDesc, lpData, dwVertexCount, dwFlags))
FORWARD_TO_DEVICE(DrawIndexedPrimitiveStrided,
    (D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPD3DDRAWPRIMITIVESTRIDEDDATA lpData, DWORD dwVertexCount,
        LPWORD lpIndices, DWORD dwIndexCount, DWORD dwFlags),
    (type, dwVertexTypeDesc, lpData, dwVertexCount, lpIndices, dwIndexCount, dwFlags))
FORWARD_TO_DEVICE(DrawPrimitiveVB,
    (D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, DWORD dwStartVertex, DWORD dwNumVertices, DWORD dwFlags),
    (type, lpBuffer, dwStartVertex, dwNumVertices, dwFlags))
FORWARD_TO_DEVICE(DrawIndexedPrimitiveVB,
    (D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, LPWORD lpIndices, DWORD dwIndexCount, DWORD dwFlags),
    (type, lpBuffer, lpIndices, dwIndexCount, dwFlags))
FORWARD_TO_DEVICE(ComputeSphereVisibility,
    (LPD3DVECTOR lpCenters, LPD3DVALUE lpRadii, DWORD dwNumSpheres, DWORD dwFlags, LPDWORD lpResults),
    (lpCenters, lpRadii, dwNumSpheres, dwFlags, lpResults))
FORWARD_TO_DEVICE(GetTexture, (DWORD dwStage, IDirect3DTexture2** lplpTexture), (dwStage, lplpTexture))
FORWARD_TO_DEVICE(SetTexture, (DWORD dwStage, IDirect3DTexture2* lpTexture), (dwStage, lpTexture))
FORWARD_TO_DEVICE(
    GetTextureStageState, (DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, LPDWORD lpValue), (dwStage, type, lpValue))
FORWARD_TO_DEVICE(
    SetTextureStageState, (DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue), (dwStage, type, dwValue))
FORWARD_TO_DEVICE(ValidateDevice, (LPDWORD lpPasses), (lpPasses))

#undef FORWARD_TO_DEVICE

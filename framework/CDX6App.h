// The base of a Direct3D application: window, DirectDraw, the surfaces, the device and its viewport,
// the message and render loop with its frame timer, restores and display-mode changes.
//
// The application object is itself the IDirect3DDevice3 that everyone draws through: each device
// method forwards to the real device and, when the call fails, restores the surfaces (letting the
// derived class reload what it keeps on them) and repeats the call once.
#pragma once

#include "platform/d3d.h"
#include "platform/ddraw.h"
#include "platform/win32.h"

// What the z-buffer format enumeration looks for and what it found.
struct ZBufferFormatChoice {
    DWORD dwStencilBits;  // stencil bits wanted; 0 wants a format without stencil
    bool bFound;
    DDPIXELFORMAT format;
};

class CDX6App : public IDirect3DDevice3 {
public:
    CDX6App();
    ~CDX6App() override;

    // ---- IUnknown, forwarded to the real device ----
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // ---- IDirect3DDevice3, each call forwarded with one restore and retry on failure ----
    HRESULT GetCaps(LPD3DDEVICEDESC lpHWDesc, LPD3DDEVICEDESC lpHELDesc) override;
    HRESULT GetStats(LPD3DSTATS lpStats) override;
    HRESULT AddViewport(IDirect3DViewport3* lpViewport) override;
    HRESULT DeleteViewport(IDirect3DViewport3* lpViewport) override;
    HRESULT NextViewport(IDirect3DViewport3* lpReference, IDirect3DViewport3** lplpViewport, DWORD dwFlags) override;
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK lpCallback, LPVOID lpContext) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT GetDirect3D(IDirect3D3** lplpD3D) override;
    HRESULT SetCurrentViewport(IDirect3DViewport3* lpViewport) override;
    HRESULT GetCurrentViewport(IDirect3DViewport3** lplpViewport) override;
    HRESULT SetRenderTarget(IDirectDrawSurface4* lpSurface, DWORD dwFlags) override;
    HRESULT GetRenderTarget(IDirectDrawSurface4** lplpSurface) override;
    HRESULT Begin(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, DWORD dwFlags) override;
    HRESULT BeginIndexed(
        D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwNumVertices, DWORD dwFlags) override;
    HRESULT Vertex(LPVOID lpVertex) override;
    HRESULT Index(WORD wIndex) override;
    HRESULT End(DWORD dwFlags) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, LPDWORD lpValue) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD dwValue) override;
    HRESULT GetLightState(D3DLIGHTSTATETYPE state, LPDWORD lpValue) override;
    HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD dwValue) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) override;
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX lpMatrix) override;
    HRESULT DrawPrimitive(
        D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwVertexCount, DWORD dwFlags) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPVOID lpVertices, DWORD dwVertexCount,
        LPWORD lpIndices, DWORD dwIndexCount, DWORD dwFlags) override;
    HRESULT SetClipStatus(LPD3DCLIPSTATUS lpStatus) override;
    HRESULT GetClipStatus(LPD3DCLIPSTATUS lpStatus) override;
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc, LPD3DDRAWPRIMITIVESTRIDEDDATA lpData,
        DWORD dwVertexCount, DWORD dwFlags) override;
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD dwVertexTypeDesc,
        LPD3DDRAWPRIMITIVESTRIDEDDATA lpData, DWORD dwVertexCount, LPWORD lpIndices, DWORD dwIndexCount,
        DWORD dwFlags) override;
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, DWORD dwStartVertex,
        DWORD dwNumVertices, DWORD dwFlags) override;
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* lpBuffer, LPWORD lpIndices,
        DWORD dwIndexCount, DWORD dwFlags) override;
    HRESULT ComputeSphereVisibility(
        LPD3DVECTOR lpCenters, LPD3DVALUE lpRadii, DWORD dwNumSpheres, DWORD dwFlags, LPDWORD lpResults) override;
    HRESULT GetTexture(DWORD dwStage, IDirect3DTexture2** lplpTexture) override;
    HRESULT SetTexture(DWORD dwStage, IDirect3DTexture2* lpTexture) override;
    HRESULT GetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, LPDWORD lpValue) override;
    HRESULT SetTextureStageState(DWORD dwStage, D3DTEXTURESTAGESTATETYPE type, DWORD dwValue) override;
    HRESULT ValidateDevice(LPDWORD lpPasses) override;

    // ---- Hooks for the derived application ----
    virtual HRESULT OneTimeSceneInit();
    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT DeleteDeviceObjects();
    virtual HRESULT FinalCleanup();
    virtual HRESULT RenderFrame();

    // A derived class hands every message on to this after its own handling.
    virtual LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // The whole life of the application. Returns the process exit status: 0, or 1 after a fatal error.
    int Run(HINSTANCE hInstance);

    HRESULT InitDevice();
    HRESULT DeleteDevice();
    HRESULT RestoreDevice();
    HRESULT Present();
    HRESULT UpdateTimer();
    // Switches to m_nWidth x m_nHeight x m_nBitDepth (full screen only). When the new mode cannot be
    // set up, the previous mode is set up again; when that fails too, m_bFatal is set.
    HRESULT ChangeDisplayMode();
    HRESULT SetTextureTarget(IDirectDrawSurface4* pSurface, const RECT* pRect);
    IDirectDrawSurface4* GetBackBuffer();

    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static HRESULT CALLBACK EnumZBufferFormatCallback(DDPIXELFORMAT* pFormat, void* pContext);

    DWORD m_nFramesPresented;
    HINSTANCE m_hInstance;
    HWND m_hWnd;
    BYTE m_bQuit;
    BYTE m_bFatal;
    BYTE m_bReady;
    BYTE m_bFullScreen;
    IDirectDraw* m_pDirectDraw;
    IDirectDraw4* m_pDirectDraw4;
    IDirectDrawSurface4* m_pPrimary;
    IDirectDrawSurface4* m_pBackBuffer;
    IDirectDrawSurface4* m_pZBuffer;
    IDirect3D3* m_pDirect3D;
    // The device for every caller: this object, also while no real device exists (its calls then
    // fail without restoring), so a caller never holds a dangling or null device.
    IDirect3DDevice3* m_pDevice;
    IDirect3DDevice3* m_pRealDevice;
    IDirect3DViewport3* m_pViewport;
    DDSURFACEDESC2 m_DesktopMode;
    int m_nMouseX;
    int m_nMouseY;
    DWORD m_nWidth;
    DWORD m_nHeight;
    DWORD m_nBitDepth;
    DWORD m_nStencilBits;
    RECT m_WindowRect;
    int64_t m_nCounterFrequency;
    DWORD m_nLastTick;
    int64_t m_nLastCounter;
    DWORD m_nTickAccumulator;
    int64_t m_nCounterAccumulator;
    DWORD m_nFrameCount;
    char m_szFPS[12];
    double m_fTime;
    double m_fFrameTime;
    BYTE m_bActive;
    BYTE m_bTimerStarted;

protected:
    // The time sources of UpdateTimer; a test replaces them with a scripted clock.
    virtual BOOL ReadCounter(LARGE_INTEGER* pCounter);
    virtual DWORD ReadTickCount();
    // DirectDraw of the default display driver; a test replaces it with one that fails.
    virtual HRESULT CreateDirectDraw(IDirectDraw** ppDirectDraw);

private:
    // One forwarded device call: see the class comment.
    template <typename Call>
    HRESULT CallDevice(Call&& call);

    void MainLoop();

    // Set while a restore runs: a device call failing inside it returns its failure without
    // starting another restore.
    bool m_bRestoring;
};

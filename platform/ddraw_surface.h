// A DirectDraw surface: CPU pixels in its own format (what Lock exposes) and, once a GL context
// exists, its GL texture (a mip chain's top level owns the texture of the whole chain), a
// framebuffer when it can be rendered to, a depth-stencil renderbuffer when it is a z-buffer.
// A texture or picture that cannot be rendered to drops its CPU pixels once its GL texture holds
// them all, and reads them back from GL when they are needed again.
// A texture surface is also its own IDirect3DTexture2.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d.h"
#include "platform/gl_api.h"
#include "platform/gl_render_target.h"

class DirectDrawSurface : public IDirectDrawSurface4, public IDirect3DTexture2 {
public:
    // Size of a primary surface and of its back buffer.
    struct ScreenSize {
        DWORD width;
        DWORD height;
        DWORD bits;
    };
    static HRESULT Create(const DDSURFACEDESC2& desc, ScreenSize screen, IDirectDrawSurface4** out);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT AddAttachedSurface(IDirectDrawSurface4* surface) override;
    HRESULT Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX fx) override;
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface4* surface) override;
    HRESULT EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) override;
    HRESULT Flip(IDirectDrawSurface4* targetOverride, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** surface) override;
    HRESULT GetCaps(LPDDSCAPS2 caps) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT IsLost() override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT Restore() override;
    HRESULT Unlock(LPRECT rect) override;

    HRESULT GetHandle(IDirect3DDevice3* device, D3DTEXTUREHANDLE* handle) override;
    HRESULT Load(IDirect3DTexture2* source) override;

    // For the device.
    bool CanRender() const { return (caps_ & DDSCAPS_3DDEVICE) != 0 && !IsDepth(); }
    bool IsDepth() const { return (caps_ & DDSCAPS_ZBUFFER) != 0; }
    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    int MipLevels() const { return levels_; }
    // The GL texture with the current pixels of every level (0 without a GL context).
    GLuint Texture();
    // Binds the framebuffer with this surface's image and its attached z-buffer.
    bool BindTarget();
    // The bound framebuffer was drawn into: the GL image is newer than the CPU pixels.
    void MarkRendered() { gpuNewer_ = true; }
    bool HasDepth() const { return zbuffer_ != nullptr; }
    // RGBA8 rows, top row first.
    bool ReadPixels(std::vector<uint8_t>* rgba);

    // Sampler settings last given to the texture object, so a draw sets only what changed.
    struct Sampler {
        GLint wrapS = 0, wrapT = 0, minFilter = 0, magFilter = 0;
    };
    Sampler& AppliedSampler() { return sampler_; }

private:
    DirectDrawSurface() = default;
    ~DirectDrawSurface();
    bool IsPrimary() const { return (caps_ & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool IsFramebufferImage() const { return IsPrimary() || CanRender(); }
    DirectDrawSurface* Top() { return top_ ? top_ : this; }
    // 0 for a top level, 1 for the level below it, and so on.
    int LevelIndex();
    void Init(DWORD caps, DWORD caps2, DWORD width, DWORD height, const DDPIXELFORMAT& format);
    void UploadChain();
    void DownloadImage();
    // The chain's CPU pixels, read back from its GL texture when they were dropped.
    void HoldPixels();
    // Top level, once its GL texture has every level: drops the CPU pixels unless a level is
    // locked or their bits outside the channels could not be given back as they were.
    void DropPixelsIfUnused();
    // RGBA8 rows of one level of the top level's GL texture.
    void ReadTextureLevel(int level, int width, int height, std::vector<uint8_t>* rgba);
    GLuint DepthRenderbuffer();
    HRESULT FillRect(const RECT& rect, DWORD colour);
    HRESULT CopyFrom(DirectDrawSurface* source, const RECT& sourceRect, const RECT& destRect);
    void Present();

    ULONG refs_ = 1;
    DWORD caps_ = 0;
    DWORD caps2_ = 0;
    DWORD width_ = 0;
    DWORD height_ = 0;
    LONG pitch_ = 0;
    DDPIXELFORMAT format_{};
    std::vector<uint8_t> pixels_;
    bool locked_ = false;
    bool lockedReadOnly_ = false;
    bool cpuDirty_ = true;   // the GL texture lacks the CPU pixels (top level: of any level)
    bool gpuNewer_ = false;  // rendered into since the CPU pixels were last read
    bool dropped_ = false;   // top level: the chain's pixels live only in its GL texture
    DWORD unusedBits_ = 0;   // top level: bits outside every channel, alike in each dropped pixel

    int levels_ = 1;                       // top level of a mip chain: the number of levels
    DirectDrawSurface* top_ = nullptr;     // lower mip levels: the top level (not counted)
    DirectDrawSurface* next_ = nullptr;    // next mip level (counted)
    DirectDrawSurface* back_ = nullptr;    // flipping primary: its back buffer (counted)
    DirectDrawSurface* zbuffer_ = nullptr; // attached z-buffer (counted)

    GLuint texture_ = 0;
    GLuint depth_ = 0;
    GlRenderTarget target_;
    Sampler sampler_;
    D3DTEXTUREHANDLE handle_ = 0;
};

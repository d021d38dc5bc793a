/*
 * Surfaces here keep their image in two places, CPU pixels in the surface's own format and a GL
 * texture in RGBA8, and move it only when the other side needs it. A mipmap chain shares one
 * texture owned by its top level, so the state of that texture is kept on the top. cpuDirty_ makes
 * Texture() upload the whole chain, gpuNewer_ makes DownloadImage read a rendered image back, and
 * dropped_ means that the chain's pixels are freed and live in the texture alone. Code that
 * touches pixels_ therefore calls HoldPixels first, then DownloadImage, and sets cpuDirty_ on the
 * top level after writing. Flip and Blt end in FillRect or CopyFrom, which work in GL for
 * framebuffer images when a context is there and on CPU pixels otherwise.
 */
#include "platform/ddraw_surface.h"

#include <algorithm>
#include <cstring>

#include "platform/ddraw_layer_state.h"
#include "platform/gl_context.h"
#include "platform/gl_pixels.h"

namespace {

// Longest side accepted for surfaces that bring their own size; the primary and its back buffer
// take the screen's size instead.
constexpr DWORD kMaxSide = 8192;
D3DTEXTUREHANDLE g_nextTextureHandle = 1;

// A null rectangle is the whole surface; any other must be non-empty and inside it.
bool ResolveRect(const RECT* given, DWORD width, DWORD height, RECT* out) {
    // The result goes to *out even when the check fails, so callers use it only after true.
    if (!given) {
        *out = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
        return true;
    }
    *out = *given;
    // right and bottom are exclusive: on a 640x480 surface {0, 0, 640, 480} passes, while {0, 0,
    // 641, 480} and the empty {5, 5, 5, 9} fail.
    return out->left >= 0 && out->top >= 0 && out->left < out->right && out->top < out->bottom &&
           out->right <= static_cast<LONG>(width) && out->bottom <= static_cast<LONG>(height);
}

// Number of levels down to 1x1, the first included. Each side halves, rounding down, but stops at
// 1: 8x2 goes to 4x1, 2x1 and 1x1, which makes 4.
int FullChainLevels(DWORD width, DWORD height) {
    int levels = 1;
    while (width > 1 || height > 1) {
        width = std::max<DWORD>(1, width >> 1);
        height = std::max<DWORD>(1, height >> 1);
        ++levels;
    }
    return levels;
}

// Bits of a pixel that belong to no channel: GL keeps only the channels.
DWORD UnusedBits(const DDPIXELFORMAT& format) {
    // Shifting a 32-bit value by 32 is undefined, so 32-bit formats get their full mask directly.
    // With 16 bits and 5-5-5 masks (0x7C00, 0x03E0, 0x001F) and no alpha, the result is 0x8000.
    const DWORD all = format.dwRGBBitCount >= 32 ? 0xFFFFFFFFu : (1u << format.dwRGBBitCount) - 1u;
    const DWORD alpha = (format.dwFlags & DDPF_ALPHAPIXELS) ? format.dwRGBAlphaBitMask : 0u;
    return all & ~(format.dwRBitMask | format.dwGBitMask | format.dwBBitMask | alpha);
}

// Assembles a pixel with its lowest byte first, whatever the pixel size: the bytes 0x34 0x12 give
// 0x1234.
DWORD ReadPixel(const uint8_t* p, DWORD bytes) {
    DWORD v = 0;
    for (DWORD i = 0; i < bytes; ++i) v |= DWORD(p[i]) << (8 * i);
    return v;
}

// The bits under `mask` when every pixel of the image has the same ones.
bool UniformBits(const uint8_t* pixels, LONG pitch, DWORD width, DWORD height, DWORD bytes, DWORD mask,
                 DWORD* value) {
    // A format without unused bits needs no scan; the answer is zero for the whole image.
    if (!mask) {
        *value = 0;
        return true;
    }
    const DWORD first = ReadPixel(pixels, bytes) & mask;
    for (DWORD y = 0; y < height; ++y) {
        // Rows start a pitch apart, but only width pixels are compared, so padding at the end of a
        // row has no say.
        const uint8_t* p = pixels + static_cast<size_t>(y) * pitch;
        for (DWORD x = 0; x < width; ++x, p += bytes)
            if ((ReadPixel(p, bytes) & mask) != first) return false;
    }
    *value = first;
    return true;
}

}  // namespace

// Checks the description fully before allocating, so a refused call creates nothing and leaves
// *out alone. The primary is handled first because its size and format come from the screen, then
// depth buffers, then textures and plain surfaces.
HRESULT DirectDrawSurface::Create(const DDSURFACEDESC2& desc, ScreenSize screen, IDirectDrawSurface4** out) {
    if (desc.dwSize != sizeof(DDSURFACEDESC2) || !(desc.dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    const DWORD caps = desc.ddsCaps.dwCaps;
    const DWORD caps2 = desc.ddsCaps.dwCaps2;

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        DWORD backBuffers = (desc.dwFlags & DDSD_BACKBUFFERCOUNT) ? desc.dwBackBufferCount : 0;
        bool flipping = (caps & DDSCAPS_FLIP) != 0;
        // Two shapes of primary pass: a flipping, complex one with exactly one back buffer, and a
        // plain one with none.
        if (flipping != (backBuffers > 0) || backBuffers > 1 || (flipping && !(caps & DDSCAPS_COMPLEX)))
            return DDERR_INVALIDCAPS;
        DDPIXELFORMAT format = GlDisplayFormat(screen.bits);
        if (!GlPixelFormatSupported(format)) return DDERR_INVALIDMODE;
        DirectDrawSurface* primary = new DirectDrawSurface();
        // The 3D-device capability is taken off the primary; in a flipping pair it is the back
        // buffer that carries it.
        primary->Init(caps & ~DDSCAPS_3DDEVICE, caps2, screen.width, screen.height, format);
        if (flipping) {
            DirectDrawSurface* back = new DirectDrawSurface();
            back->Init(DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY, 0, screen.width, screen.height,
                       format);
            // The primary now holds the back buffer's reference and releases it in its destructor.
            primary->back_ = back;
            GfxLayerState::SetLastBackBuffer(back);
        }
        *out = primary;
        return DD_OK;
    }

    const DWORD sizeFlags = DDSD_WIDTH | DDSD_HEIGHT;
    if ((desc.dwFlags & sizeFlags) != sizeFlags) return DDERR_INVALIDPARAMS;
    if (desc.dwWidth == 0 || desc.dwHeight == 0) return DDERR_INVALIDPARAMS;
    if (desc.dwWidth > kMaxSide || desc.dwHeight > kMaxSide) return DDERR_TOOBIGSIZE;

    if (caps & DDSCAPS_ZBUFFER) {
        if (!(desc.dwFlags & DDSD_PIXELFORMAT) || !(desc.ddpfPixelFormat.dwFlags & DDPF_ZBUFFER))
            return DDERR_INVALIDPIXELFORMAT;
        DirectDrawSurface* z = new DirectDrawSurface();
        z->Init(caps, caps2, desc.dwWidth, desc.dwHeight, desc.ddpfPixelFormat);
        *out = z;
        return DD_OK;
    }

    if (!(caps & (DDSCAPS_TEXTURE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE))) return DDERR_INVALIDCAPS;
    // Without a pixel format of its own the surface takes the display's.
    DDPIXELFORMAT format = (desc.dwFlags & DDSD_PIXELFORMAT) ? desc.ddpfPixelFormat : GlDisplayFormat(screen.bits);
    if (!GlPixelFormatSupported(format)) return DDERR_INVALIDPIXELFORMAT;

    int levels = 1;
    if (caps & DDSCAPS_MIPMAP) {
        if (!(caps & DDSCAPS_TEXTURE)) return DDERR_INVALIDCAPS;
        int full = FullChainLevels(desc.dwWidth, desc.dwHeight);
        // Without a count the chain runs down to 1x1. A count above that is refused, and a count
        // of 0 becomes 1.
        levels = (desc.dwFlags & DDSD_MIPMAPCOUNT) ? static_cast<int>(desc.dwMipMapCount) : full;
        if (levels > full) return DDERR_INVALIDPARAMS;
        levels = std::max(levels, 1);
    }

    DirectDrawSurface* top = new DirectDrawSurface();
    top->Init(caps, caps2, desc.dwWidth, desc.dwHeight, format);
    top->levels_ = levels;
    DirectDrawSurface* previous = top;
    for (int level = 1; level < levels; ++level) {
        DirectDrawSurface* s = new DirectDrawSurface();
        // The shift can reach zero on the shorter side, hence the floor of 1: level 5 of a 64x16
        // texture is 2x1.
        s->Init(caps, caps2, std::max<DWORD>(1, desc.dwWidth >> level), std::max<DWORD>(1, desc.dwHeight >> level),
                format);
        s->top_ = top;
        // Each level is owned by the one above it through next_, while top_ is a plain back
        // pointer without a reference.
        previous->next_ = s;
        previous = s;
    }
    // A 3D target that is not a texture also counts as the latest back buffer, which covers
    // drawing without a flipping primary.
    if ((caps & DDSCAPS_3DDEVICE) && !(caps & DDSCAPS_TEXTURE)) GfxLayerState::SetLastBackBuffer(top);
    *out = top;
    return DD_OK;
}

void DirectDrawSurface::Init(DWORD caps, DWORD caps2, DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    caps_ = caps;
    caps2_ = caps2;
    width_ = width;
    height_ = height;
    format_ = format;
    if (!IsDepth()) {
        // Rows are padded to a multiple of 4 bytes: 3 pixels of 2 bytes take 6 bytes and get a
        // pitch of 8. Depth surfaces get no CPU pixels at all, so paths that use pixels_ turn them
        // away first.
        pitch_ = static_cast<LONG>((width * GlBytesPerPixel(format) + 3) & ~3u);
        pixels_.assign(static_cast<size_t>(pitch_) * height, 0);
    }
    // Each level of a mipmapped texture passes through here and gets a handle of its own.
    if (caps & DDSCAPS_TEXTURE) handle_ = g_nextTextureHandle++;
}

DirectDrawSurface::~DirectDrawSurface() {
    // The layer state holds a bare pointer to the last back buffer, so it must let go before the
    // object is gone.
    GfxLayerState::Forget(this);
    // Levels kept by others go on alone, with their own pixels.
    for (DirectDrawSurface* level = next_; level && dropped_; level = level->next_)
        if (level->refs_ > 1) HoldPixels();
    // Levels that outlive this one must not reach back to it through top_. This comes after the
    // pixels are restored, since that still needs this surface's texture, and before the chain is
    // released.
    for (DirectDrawSurface* level = next_; level; level = level->next_) level->top_ = nullptr;
    if (next_) next_->Release();
    if (back_) back_->Release();
    if (zbuffer_) zbuffer_->Release();
    // GL names can be deleted only in a context; without one there is nothing to call into.
    if (GlContext::Existing()) {
        if (texture_) glDeleteTextures(1, &texture_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
}

HRESULT DirectDrawSurface::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Each interface is a separate base with its own address, so the cast has to come before the
    // pointer becomes void*. IUnknown is answered through the surface interface, which gives the
    // same pointer each time, as COM identity requires.
    if (riid == IID_IUnknown || riid == IID_IDirectDrawSurface4) {
        *ppv = static_cast<IDirectDrawSurface4*>(this);
    } else if (riid == IID_IDirect3DTexture2 && (caps_ & DDSCAPS_TEXTURE)) {
        *ppv = static_cast<IDirect3DTexture2*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG DirectDrawSurface::AddRef() { return ++refs_; }

ULONG DirectDrawSurface::Release() {
    // The count is copied first because refs_ is gone once the object has deleted itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT DirectDrawSurface::AddAttachedSurface(IDirectDrawSurface4* surface) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // A null argument also ends as null after the cast and is refused on the next line.
    DirectDrawSurface* z = dynamic_cast<DirectDrawSurface*>(surface);
    if (!z) return DDERR_INVALIDPARAMS;
    if (!z->IsDepth() || IsDepth()) return DDERR_CANNOTATTACHSURFACE;
    if (zbuffer_) return DDERR_SURFACEALREADYATTACHED;
    // The attachment holds its own reference, given back by DeleteAttachedSurface or the
    // destructor, so the caller may release the depth buffer right after attaching it.
    z->AddRef();
    zbuffer_ = z;
    return DD_OK;
}

HRESULT DirectDrawSurface::DeleteAttachedSurface(DWORD, IDirectDrawSurface4* surface) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // A null surface means whichever depth buffer is attached; any other surface must be that very
    // one.
    if (!zbuffer_ || (surface && dynamic_cast<DirectDrawSurface*>(surface) != zbuffer_))
        return DDERR_SURFACENOTATTACHED;
    zbuffer_->Release();
    zbuffer_ = nullptr;
    return DD_OK;
}

HRESULT DirectDrawSurface::EnumAttachedSurfaces(LPVOID context, LPDDENUMSURFACESCALLBACK2 callback) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!callback) return DDERR_INVALIDPARAMS;
    // Only direct neighbours are listed: of a mipmap chain that is the next level, not the ones
    // below it.
    for (DirectDrawSurface* s : {back_, next_, zbuffer_}) {
        if (!s) continue;
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        s->GetSurfaceDesc(&desc);
        // The callback receives a reference of its own and has to release it, as with DirectDraw's
        // own enumeration.
        s->AddRef();
        if (callback(s, &desc, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::GetAttachedSurface(LPDDSCAPS2 caps, IDirectDrawSurface4** surface) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!caps || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    DirectDrawSurface* found = nullptr;
    // When several capabilities are asked for, the first match in this order wins. A mipmap
    // request yields the next smaller level, so a caller walks the chain by asking each result in
    // turn.
    if ((caps->dwCaps & DDSCAPS_BACKBUFFER) && back_) {
        found = back_;
    } else if ((caps->dwCaps & DDSCAPS_MIPMAP) && next_) {
        found = next_;
    } else if ((caps->dwCaps & DDSCAPS_ZBUFFER) && zbuffer_) {
        found = zbuffer_;
    }
    if (!found) return DDERR_NOTFOUND;
    // The caller owns this reference and must release it.
    found->AddRef();
    *surface = found;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetCaps(LPDDSCAPS2 caps) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!caps) return DDERR_INVALIDPARAMS;
    std::memset(caps, 0, sizeof *caps);
    caps->dwCaps = caps_;
    caps->dwCaps2 = caps2_;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetPixelFormat(LPDDPIXELFORMAT format) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!format) return DDERR_INVALIDPARAMS;
    *format = format_;
    return DD_OK;
}

HRESULT DirectDrawSurface::GetSurfaceDesc(LPDDSURFACEDESC2 desc) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | (IsDepth() ? 0u : DDSD_PITCH);
    desc->dwWidth = width_;
    desc->dwHeight = height_;
    desc->lPitch = pitch_;
    desc->ddpfPixelFormat = format_;
    desc->ddsCaps.dwCaps = caps_;
    desc->ddsCaps.dwCaps2 = caps2_;
    if (back_) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    if (caps_ & DDSCAPS_MIPMAP) {
        desc->dwFlags |= DDSD_MIPMAPCOUNT;
        // Counts from this level downwards, itself included: in a chain of 8 the top reports 8 and
        // the level two below it 6.
        int below = 1;
        for (DirectDrawSurface* s = next_; s; s = s->next_) ++below;
        desc->dwMipMapCount = static_cast<DWORD>(below);
    }
    return DD_OK;
}

// Both calls use up one injected loss when there is one, so polling them brings the loss to its
// end. Restore has nothing to rebuild.
HRESULT DirectDrawSurface::IsLost() { return GFX_LOST() ? DDERR_SURFACELOST : DD_OK; }
HRESULT DirectDrawSurface::Restore() { return GFX_LOST() ? DDERR_SURFACELOST : DD_OK; }

HRESULT DirectDrawSurface::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    if (IsDepth()) return DDERR_CANTLOCKSURFACE;
    // One lock at a time for the whole surface, even if the rectangles would not overlap.
    if (locked_) return DDERR_SURFACEBUSY;
    RECT area;
    if (!ResolveRect(rect, width_, height_, &area)) return DDERR_INVALIDRECT;
    // The order matters: HoldPixels gives pixels_ its memory back, and DownloadImage then writes
    // newer GPU content into it.
    HoldPixels();
    DownloadImage();
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    // The rectangle only moves the start pointer; the pitch stays that of the full surface. With
    // 2-byte pixels and a pitch of 128, left 4 and top 2 start at byte 2 * 128 + 4 * 2 = 264. The
    // pointer leads into pixels_, which is why DropPixelsIfUnused leaves a chain with a locked
    // level alone.
    desc->lpSurface = pixels_.data() + static_cast<size_t>(area.top) * pitch_ + area.left * GlBytesPerPixel(format_);
    locked_ = true;
    lockedReadOnly_ = (flags & DDLOCK_READONLY) != 0;
    return DD_OK;
}

HRESULT DirectDrawSurface::Unlock(LPRECT) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // Uploaded when next drawn with or into: callers lock level after level, or pixel after pixel.
    if (!lockedReadOnly_) {
        // Marked on the top level because the upload covers the whole chain.
        Top()->cpuDirty_ = true;
    } else {
        // Nothing was declared changed, so pixels brought back just for reading may be freed
        // again.
        Top()->DropPixelsIfUnused();
    }
    return DD_OK;
}

HRESULT DirectDrawSurface::GetHandle(IDirect3DDevice3* device, D3DTEXTUREHANDLE* handle) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!device || !handle) return DDERR_INVALIDPARAMS;
    *handle = handle_;
    return D3D_OK;
}

HRESULT DirectDrawSurface::Load(IDirect3DTexture2* source) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    DirectDrawSurface* from = dynamic_cast<DirectDrawSurface*>(source);
    if (!from) return DDERR_INVALIDPARAMS;
    DirectDrawSurface* to = this;
    // Both chains need their pixels in memory, since the copy is made between the CPU images.
    from->HoldPixels();
    HoldPixels();
    // Levels are paired from the top and copying stops with the shorter chain. There is no scaling
    // or conversion: size and format must match exactly at each level.
    for (; from && to; from = from->next_, to = to->next_) {
        if (from->width_ != to->width_ || from->height_ != to->height_ ||
            std::memcmp(&from->format_, &to->format_, sizeof format_) != 0)
            return DDERR_INVALIDPARAMS;
        from->DownloadImage();
        to->pixels_ = from->pixels_;
    }
    Top()->cpuDirty_ = true;
    // from has moved down the chain by now, so the source is looked up afresh from the argument.
    dynamic_cast<DirectDrawSurface*>(source)->Top()->DropPixelsIfUnused();
    return D3D_OK;
}

HRESULT DirectDrawSurface::Blt(LPRECT destRect, IDirectDrawSurface4* source, LPRECT sourceRect, DWORD flags,
                               LPDDBLTFX fx) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (IsDepth()) return DDERR_UNSUPPORTED;
    RECT dest;
    RECT given;
    // A window at {100, 50, 740, 530} becomes {0, 0, 640, 480}, which still has to fit the
    // primary.
    if (destRect && IsPrimary() && !back_) {
        // A window's primary: the rectangle says where the window lies on the desktop, and the
        // primary's image is that window.
        given = {0, 0, destRect->right - destRect->left, destRect->bottom - destRect->top};
        destRect = &given;
    }
    if (!ResolveRect(destRect, width_, height_, &dest)) return DDERR_INVALIDRECT;
    // Tested before the source is looked at, because a colour fill may come with a null source.
    if (flags & DDBLT_COLORFILL) {
        if (!fx || fx->dwSize != sizeof(DDBLTFX)) return DDERR_INVALIDPARAMS;
        return FillRect(dest, fx->dwFillColor);
    }
    DirectDrawSurface* from = dynamic_cast<DirectDrawSurface*>(source);
    if (!from || from == this) return DDERR_INVALIDPARAMS;
    if (from->IsDepth()) return DDERR_UNSUPPORTED;
    RECT src;
    if (!ResolveRect(sourceRect, from->width_, from->height_, &src)) return DDERR_INVALIDRECT;
    return CopyFrom(from, src, dest);
}

// The buffers do not change places: the back buffer's image is copied to the primary, so pointers
// to both stay valid and the back buffer keeps its content. A target override is accepted only if
// it names that back buffer.
HRESULT DirectDrawSurface::Flip(IDirectDrawSurface4* targetOverride, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!IsPrimary() || !back_) return DDERR_NOTFLIPPABLE;
    if (targetOverride && dynamic_cast<DirectDrawSurface*>(targetOverride) != back_) return DDERR_INVALIDPARAMS;
    RECT all = {0, 0, static_cast<LONG>(width_), static_cast<LONG>(height_)};
    return CopyFrom(back_, all, all);
}

HRESULT DirectDrawSurface::FillRect(const RECT& rect, DWORD colour) {
    GlContext* gl = IsFramebufferImage() ? GlContext::Get() : nullptr;
    if (gl) {
        uint8_t rgba[4];
        // The fill colour is a raw pixel in this surface's format, so it is converted as a 1x1
        // image.
        GlPixelsToRgba(format_, reinterpret_cast<const uint8_t*>(&colour), 4, 1, 1, rgba);
        // Binding goes through Texture(), which uploads pending CPU pixels first; a partial fill
        // would otherwise lose what lies around it at the next upload.
        if (!BindTarget()) return DDERR_GENERIC;
        gl->Disturb();
        glEnable(GL_SCISSOR_TEST);
        // Images are uploaded with their top row first, so row 0 is GL's y = 0 and the rectangle
        // needs no flip.
        glScissor(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        // glClear obeys the colour mask as well as the scissor, so a mask left by earlier drawing
        // would keep channels from being filled.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        MarkRendered();
        if (IsPrimary()) Present();
        return DD_OK;
    }
    // The rest of the image must be current before part of it is overwritten, because the later
    // upload sends all of it.
    HoldPixels();
    DownloadImage();
    const DWORD bytes = GlBytesPerPixel(format_);
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        uint8_t* p = pixels_.data() + static_cast<size_t>(y) * pitch_ + rect.left * bytes;
        for (LONG x = rect.left; x < rect.right; ++x, p += bytes)
            for (DWORD i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(colour >> (8 * i));
    }
    Top()->cpuDirty_ = true;
    return DD_OK;
}

HRESULT DirectDrawSurface::CopyFrom(DirectDrawSurface* source, const RECT& src, const RECT& dest) {
    GlContext* gl = IsFramebufferImage() ? GlContext::Get() : nullptr;
    if (gl) {
        GLuint texture = source->Texture();
        // A whole image of the primary's size shown on it (a flip, a window's blit): texels copied
        // as they are give the image a drawn copy gives, for much less work.
        const bool whole = source->Width() == Width() && source->Height() == Height() && src.left == 0 &&
                           src.top == 0 && src.right == Width() && src.bottom == Height() && dest.left == 0 &&
                           dest.top == 0 && dest.right == Width() && dest.bottom == Height();
        // If the direct copy reports failure, control falls through to the drawn quad below.
        if (IsPrimary() && whole && gl->CopyTexture(texture, source->LevelIndex(), Texture(), Width(), Height())) {
            MarkRendered();
            Present();
            return DD_OK;
        }
        if (!BindTarget()) return DDERR_GENERIC;
        const float sw = static_cast<float>(source->width_);
        const float sh = static_cast<float>(source->height_);
        // Source edges are given as fractions of the source level's size: 64 of 256 pixels is
        // 0.25.
        gl->DrawTexturedQuad(texture, src.left / sw, src.top / sh, src.right / sw, src.bottom / sh, dest.left,
                             dest.top, dest.right, dest.bottom, Width(), Height(), false);
        source->Top()->sampler_ = Sampler();
        MarkRendered();
        if (IsPrimary()) Present();
        return DD_OK;
    }
    // Into CPU pixels: nearest texel, through RGBA8.
    std::vector<uint8_t> from(static_cast<size_t>(source->width_) * source->height_ * 4);
    // Reads from whichever copy is current, without bringing back the source's dropped pixels.
    source->ReadPixels(&from);
    HoldPixels();
    DownloadImage();
    const LONG dw = dest.right - dest.left;
    const LONG dh = dest.bottom - dest.top;
    std::vector<uint8_t> row(static_cast<size_t>(dw) * 4);
    for (LONG y = 0; y < dh; ++y) {
        // Integer division picks the nearest source row at or before the exact position:
        // stretching 2 rows to 4 reads 0, 0, 1, 1, and shrinking 4 to 2 reads 0 and 2. Columns
        // work the same way.
        LONG sy = src.top + (y * (src.bottom - src.top)) / dh;
        for (LONG x = 0; x < dw; ++x) {
            LONG sx = src.left + (x * (src.right - src.left)) / dw;
            std::memcpy(&row[x * 4], &from[(static_cast<size_t>(sy) * source->width_ + sx) * 4], 4);
        }
        uint8_t* out = pixels_.data() + static_cast<size_t>(dest.top + y) * pitch_ + dest.left * GlBytesPerPixel(format_);
        GlPixelsFromRgba(format_, row.data(), dw, 1, out, pitch_);
    }
    Top()->cpuDirty_ = true;
    return DD_OK;
}

void DirectDrawSurface::Present() {
    GlContext* gl = GlContext::Get();
    if (!gl) return;
    gl->Present(Texture(), Width(), Height());
}

int DirectDrawSurface::LevelIndex() {
    int level = 0;
    for (DirectDrawSurface* s = Top(); s != this; s = s->next_) ++level;
    return level;
}

GLuint DirectDrawSurface::Texture() {
    // Lower levels have no texture of their own; the top's holds them all as GL mipmap levels.
    if (top_) return top_->Texture();
    if (IsDepth() || !GlContext::Get()) return 0;
    if (!texture_) {
        glGenTextures(1, &texture_);
        // A new texture is empty, so it is filled at once even if no pixel was written since
        // creation.
        cpuDirty_ = true;
    }
    if (cpuDirty_) UploadChain();
    return texture_;
}

// Runs on the top level only. A change to one level sends the whole chain again, which is why
// writers just set a flag and let several locks share one upload.
void DirectDrawSurface::UploadChain() {
    GlContext::Get()->Disturb();
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<uint8_t> rgba;
    int level = 0;
    for (DirectDrawSurface* s = this; s; s = s->next_, ++level) {
        rgba.resize(static_cast<size_t>(s->width_) * s->height_ * 4);
        GlPixelsToRgba(format_, s->pixels_.data(), s->pitch_, s->Width(), s->Height(), rgba.data());
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, s->Width(), s->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a mipmapped texture as incomplete when levels are missing down to 1x1, so a
    // shorter chain has to name its last level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels_ - 1);
    sampler_ = Sampler();
    cpuDirty_ = false;
    gpuNewer_ = false;
    DropPixelsIfUnused();
}

void DirectDrawSurface::DropPixelsIfUnused() {
    // Pixels may go only when the texture holds the same image. Framebuffer images keep theirs,
    // and so does a chain with an upload pending.
    if (dropped_ || cpuDirty_ || !texture_ || IsFramebufferImage() || IsDepth()) return;
    const DWORD mask = UnusedBits(format_);
    const DWORD bytes = GlBytesPerPixel(format_);
    DWORD unused = 0;
    for (DirectDrawSurface* s = this; s; s = s->next_) {
        DWORD value = 0;
        if (s->locked_ || !UniformBits(s->pixels_.data(), s->pitch_, s->width_, s->height_, bytes, mask, &value))
            return;
        // One value is remembered for the whole chain, so the unused bits must agree across
        // levels. A 5-5-5 texture with bit 15 set in every pixel can be dropped; one with the bit
        // set in some pixels cannot, as the texture would lose the difference.
        if (s != this && value != unused) return;
        unused = value;
    }
    // Swapping with an empty vector releases the memory, which clear() would keep reserved. It
    // waits until all levels have passed, so a chain is never half dropped.
    for (DirectDrawSurface* s = this; s; s = s->next_) std::vector<uint8_t>().swap(s->pixels_);
    unusedBits_ = unused;
    dropped_ = true;
}

// Must be called on the top level, whose texture_ is bound, with the size of the level asked for,
// because glGetTexImage writes the entire level.
void DirectDrawSurface::ReadTextureLevel(int level, int width, int height, std::vector<uint8_t>* rgba) {
    GlContext::Existing()->Disturb();
    glBindTexture(GL_TEXTURE_2D, texture_);
    rgba->resize(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
}

void DirectDrawSurface::HoldPixels() {
    DirectDrawSurface* top = Top();
    if (!top->dropped_) return;
    // The flag covers the chain, so all levels are rebuilt here even if the caller needs just one.
    top->dropped_ = false;
    const DWORD bytes = GlBytesPerPixel(format_);
    std::vector<uint8_t> rgba;
    int level = 0;
    for (DirectDrawSurface* s = top; s; s = s->next_, ++level) {
        top->ReadTextureLevel(level, s->Width(), s->Height(), &rgba);
        s->pixels_.assign(static_cast<size_t>(s->pitch_) * s->height_, 0);
        GlPixelsFromRgba(format_, rgba.data(), s->Width(), s->Height(), s->pixels_.data(), s->pitch_);
        if (!top->unusedBits_) continue;
        // The texture could not carry these bits, so the saved value is put back into each pixel,
        // lowest byte first, and the CPU image again matches what was dropped.
        for (DWORD y = 0; y < s->height_; ++y) {
            uint8_t* p = s->pixels_.data() + static_cast<size_t>(y) * s->pitch_;
            for (DWORD x = 0; x < s->width_; ++x, p += bytes)
                for (DWORD i = 0; i < bytes; ++i) p[i] |= static_cast<uint8_t>(top->unusedBits_ >> (8 * i));
        }
    }
}

// Does nothing unless the GPU holds the newer image. Lock, FillRect and CopyFrom call it before
// writing, so that their change lands on the rendered image and not on an old one. pixels_ must
// already have its memory.
void DirectDrawSurface::DownloadImage() {
    if (!gpuNewer_ || !GlContext::Existing()) return;
    std::vector<uint8_t> rgba;
    if (!BindTarget()) return;
    GlContext::Existing()->Disturb();
    GlRenderTarget::ReadPixels(Width(), Height(), &rgba);
    GlPixelsFromRgba(format_, rgba.data(), Width(), Height(), pixels_.data(), pitch_);
    gpuNewer_ = false;
}

GLuint DirectDrawSurface::DepthRenderbuffer() {
    // Created on first use, at the depth surface's own size. The storage is 24-bit depth with
    // 8-bit stencil whatever pixel format the surface reports.
    if (!depth_ && GlContext::Get()) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
    }
    return depth_;
}

bool DirectDrawSurface::BindTarget() {
    if (!IsFramebufferImage()) return false;
    GLuint colour = Texture();
    if (!colour) return false;
    // The depth buffer attached at this moment is used, or none, so attaching another takes effect
    // at the next bind.
    GLuint depth = zbuffer_ ? zbuffer_->DepthRenderbuffer() : 0;
    return target_.Bind(colour, depth);
}

bool DirectDrawSurface::ReadPixels(std::vector<uint8_t>* rgba) {
    if (IsDepth()) return false;
    // The dropped case comes first because pixels_ is empty then. After it come a newer GPU image
    // and last the CPU pixels; no flag changes, so reading does not alter which copy counts as
    // current.
    if (Top()->dropped_) {
        Top()->ReadTextureLevel(LevelIndex(), Width(), Height(), rgba);
        return true;
    }
    if (gpuNewer_ && GlContext::Existing()) {
        if (!BindTarget()) return false;
        GlContext::Existing()->Disturb();
        GlRenderTarget::ReadPixels(Width(), Height(), rgba);
        return true;
    }
    rgba->resize(static_cast<size_t>(width_) * height_ * 4);
    GlPixelsToRgba(format_, pixels_.data(), pitch_, Width(), Height(), rgba->data());
    return true;
}

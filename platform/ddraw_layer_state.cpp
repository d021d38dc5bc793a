/*
 * Holds the process-wide state behind GfxLayerState: one profile of modes and pixel formats, a
 * countdown of injected surface losses, and the latest back buffer. It has no locking, so callers
 * on several threads would have to take turns.
 */
#include "platform/ddraw_layer_state.h"

#include "platform/gl_pixels.h"

namespace {

PlatformGfxProfile& CurrentProfile() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static PlatformGfxProfile profile = PlatformDefaultGfxProfile();
    return profile;
}

int g_lostCalls = 0;
DirectDrawSurface* g_lastBackBuffer = nullptr;

}  // namespace

PlatformGfxProfile PlatformDefaultGfxProfile() {
    PlatformGfxProfile p;
    p.desktop = {1024, 768, 32};
    // Three sizes at three depths give nine modes; the 8-bit one below makes ten.
    for (DWORD bits : {16u, 24u, 32u}) {
        p.modes.push_back({640, 480, bits});
        p.modes.push_back({800, 600, bits});
        p.modes.push_back({1024, 768, bits});
    }
    p.modes.push_back({320, 200, 8});
    p.textureFormats = {
        GlMakeRgbFormat(16, 0xF800, 0x07E0, 0x001F, 0),       GlMakeRgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0),
        GlMakeRgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000),  GlMakeRgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000),
        GlMakeRgbFormat(24, 0xFF0000, 0xFF00, 0xFF, 0),       GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0),
        GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u),
    };
    p.depthFormats = {GlMakeDepthFormat(16, 0), GlMakeDepthFormat(24, 0), GlMakeDepthFormat(24, 8)};
    return p;
}

void PlatformSetGfxProfile(const PlatformGfxProfile& profile) { GfxLayerState::SetProfile(profile); }
void PlatformInjectSurfaceLost(int n) { GfxLayerState::InjectSurfaceLost(n); }

const PlatformGfxProfile& GfxLayerState::Profile() { return CurrentProfile(); }
void GfxLayerState::SetProfile(const PlatformGfxProfile& profile) { CurrentProfile() = profile; }

void GfxLayerState::InjectSurfaceLost(int count) { g_lostCalls = count > 0 ? count : 0; }

bool GfxLayerState::TakeSurfaceLost() {
    // After InjectSurfaceLost(2) the next two calls return true and the third false.
    if (g_lostCalls <= 0) return false;
    --g_lostCalls;
    return true;
}

DirectDrawSurface* GfxLayerState::LastBackBuffer() { return g_lastBackBuffer; }
void GfxLayerState::SetLastBackBuffer(DirectDrawSurface* surface) { g_lastBackBuffer = surface; }

// The pointer holds no reference; a dying surface calls this so that it can't dangle.
void GfxLayerState::Forget(DirectDrawSurface* surface) {
    if (g_lastBackBuffer == surface) g_lastBackBuffer = nullptr;
}

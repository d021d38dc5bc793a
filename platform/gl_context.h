// The one GL context of the process. It starts on a hidden window of its own and moves to the
// game's window when DirectDraw gets one; it lives until the process ends.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl_api.h"
#include "platform/gl_present_pacer.h"

struct SDL_Window;

class GlContext {
public:
    // Null when no GL context can be made (no video driver).
    static GlContext* Get();
    // Null unless Get() succeeded before: for releases that must not create a context.
    static GlContext* Existing();
    // Called before any window the context may present on is made: the GL attributes all such
    // windows share (the context's own and the game's), and the software renderer's thread
    // count, which it reads when the first of them loads it.
    static void PrepareForWindow();

    // Renders and presents on this window from now on (null: back to the hidden window).
    void UseWindow(SDL_Window* window);
    SDL_Window* Window() const { return window_; }

    // Draws `texture` (rows top-down) scaled and letterboxed into the window and swaps, at the
    // display's next refresh unless BRINEWAR_VSYNC=0 (GlPresentPacer::Enabled). An image the
    // window already shows at its size is not drawn again: only the wait for the refresh remains.
    void Present(GLuint texture, int width, int height);
    // The window no longer shows what was presented last (uncovered, shown again): the next
    // present draws whatever it is given.
    void ForgetShownImage();
    // Images drawn into the window and swapped so far.
    uint64_t ImagesShown() const { return imagesShown_; }

    // Copies level `fromLevel` of one RGBA8 texture into level 0 of another, a width x height
    // image texel for texel. False when the driver cannot copy images: the caller draws instead.
    bool CopyTexture(GLuint from, int fromLevel, GLuint to, int width, int height);

    // Draws a texture's sub-rectangle (u0, v0)-(u1, v1) over the pixel rectangle of the bound
    // framebuffer (x0, y0)-(x1, y1), framebuffer rows counted from GL's origin; blending, depth,
    // culling and scissor off. Smooth filters linearly, else each pixel takes its nearest texel
    // (which never reaches outside the rectangle). Marks the device state as disturbed.
    void DrawTexturedQuad(GLuint texture, float u0, float v0, float u1, float v1, int x0, int y0, int x1, int y1,
                          int framebufferWidth, int framebufferHeight, bool smooth);

    // A 1x1 opaque white texture: what a stage without texture reads.
    GLuint WhiteTexture() const { return white_; }

    // Increases whenever something other than the device changes GL state; the device compares
    // it to know that its applied state must be set again.
    uint64_t Epoch() const { return epoch_; }
    void Disturb() { ++epoch_; }

private:
    GlContext() = default;
    bool Create();
    // Asks the driver to wait for the refresh when pacing is on; where it cannot, the pacer waits.
    void ApplySwapInterval();
    // Waits for the present's slot where the driver does not, or always (`sleepAlways`) for a
    // present that swaps nothing.
    void Pace(bool sleepAlways);
    // True when the window shows this image at this drawable size already; otherwise it
    // becomes the image shown.
    bool Shows(GLuint texture, int width, int height, int drawableW, int drawableH);

    SDL_Window* hidden_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLuint white_ = 0;
    uint64_t epoch_ = 1;
    bool canCopyImages_ = false;
    bool pacingApplied_ = false;  // what ApplySwapInterval last set up
    bool driverPaces_ = false;
    GlPresentPacer pacer_;
    // What the window shows: RGBA8 rows and the sizes they were presented at (0: nothing known).
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> frame_;
    int shownW_ = 0, shownH_ = 0, shownDrawableW_ = 0, shownDrawableH_ = 0;
    uint64_t imagesShown_ = 0;
};

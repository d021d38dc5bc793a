// The one GL context of the process. It starts on a hidden window of its own and moves to the
// game's window when DirectDraw gets one; it lives until the process ends.
#pragma once

#include <cstdint>

#include "platform/gl_api.h"

struct SDL_Window;

class GlContext {
public:
    // Null when no GL context can be made (no video driver).
    static GlContext* Get();
    // Null unless Get() succeeded before: for releases that must not create a context.
    static GlContext* Existing();

    // Renders and presents on this window from now on (null: back to the hidden window).
    void UseWindow(SDL_Window* window);
    SDL_Window* Window() const { return window_; }

    // Draws `texture` (rows top-down) scaled and letterboxed into the window and swaps.
    void Present(GLuint texture, int width, int height);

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

    SDL_Window* hidden_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLuint white_ = 0;
    uint64_t epoch_ = 1;
};

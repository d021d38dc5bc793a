/*
 * Creates the process's single GL context on first use and puts finished images on a window. Get
 * makes the context on a hidden window, UseWindow moves it to another one, and Present scales a
 * texture into whichever window is current, drawing through DrawTexturedQuad. Code here that
 * changes GL state raises the epoch, which tells the draw pipeline to set its own state again.
 */
#include "platform/gl_context.h"

#include <SDL2/SDL.h>

#include "platform/sdl_bridge.h"

namespace {
GlContext* g_context = nullptr;
// Remembers a failed attempt, so later Get calls return null at once instead of trying again.
bool g_failed = false;
}  // namespace

GlContext* GlContext::Get() {
    if (g_context || g_failed) return g_context;
    GlContext* context = new GlContext();
    if (!context->Create()) {
        delete context;
        g_failed = true;
        return nullptr;
    }
    g_context = context;
    return g_context;
}

GlContext* GlContext::Existing() { return g_context; }

bool GlContext::Create() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    hidden_ = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!hidden_) return false;
    context_ = SDL_GL_CreateContext(hidden_);
    if (!context_) {
        SDL_DestroyWindow(hidden_);
        hidden_ = nullptr;
        return false;
    }
    window_ = hidden_;
    SDL_GL_MakeCurrent(hidden_, context_);
    SDL_GL_SetSwapInterval(1);  // vsync where the driver offers it; failure is harmless

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // The texture has a single level, and GL's default minifying filter wants mipmaps; without
    // this line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Rows are packed without gaps. With GL's default of 4, a row of three 16-bit pixels would be
    // taken as 8 bytes instead of 6.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

void GlContext::UseWindow(SDL_Window* window) {
    // Always made current again: a destroyed window leaves no context current, and a new
    // window can reuse the old one's address.
    SDL_Window* target = window ? window : hidden_;
    // If the window cannot take the context, the hidden one does, so window_ names a window the
    // context was moved to.
    if (SDL_GL_MakeCurrent(target, context_) != 0) {
        SDL_GL_MakeCurrent(hidden_, context_);
        target = hidden_;
    }
    window_ = target;
    SDL_GL_SetSwapInterval(1);
    Disturb();
}

void GlContext::DrawTexturedQuad(GLuint texture, float u0, float v0, float u1, float v1, int x0, int y0, int x1,
                                 int y1, int framebufferWidth, int framebufferHeight, bool smooth) {
    Disturb();
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    // Counts down so that unit 0 is the active one for the calls that follow.
    for (int unit = 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, framebufferWidth, 0, framebufferHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(u0, v0);
    glVertex2i(x0, y0);
    glTexCoord2f(u1, v0);
    glVertex2i(x1, y0);
    glTexCoord2f(u0, v1);
    glVertex2i(x0, y1);
    glTexCoord2f(u1, v1);
    glVertex2i(x1, y1);
    glEnd();
    // glClear obeys the depth mask, so leaving it off would make a later depth clear do nothing.
    glDepthMask(GL_TRUE);
}

void GlContext::Present(GLuint texture, int width, int height) {
    int drawableW = 0;
    int drawableH = 0;
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    // A window without area, or an empty image, is skipped without a swap.
    if (drawableW <= 0 || drawableH <= 0 || width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableW, drawableH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PlatformLetterbox box = PlatformComputeLetterbox(drawableW, drawableH, width, height);
    // The image's top row is row 0 of the texture; the window's top is GL's last row.
    int top = drawableH - box.y;
    // The v range runs from 1 to 0 because y0 is the lower edge. With drawableH 1000, box.y 100
    // and box.height 700, top is 900 and the quad covers rows 200 to 900.
    DrawTexturedQuad(texture, 0, 1, 1, 0, box.x, top - box.height, box.x + box.width, top, drawableW, drawableH, true);
    SDL_GL_SwapWindow(window_);
}

#include "platform/gl_context.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/sdl_bridge.h"

namespace {
constexpr unsigned kRendererThreads = 6;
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

void GlContext::PrepareForWindow() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A window only shows finished images, drawn without depth: a depth buffer of the desktop's
    // size would be memory for nothing.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Mesa's software renderer starts a thread per core. Our frames are small: beyond a few
    // threads a frame is not drawn sooner, and each one more costs CPU time to hand work to.
    // A value the user set is kept.
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > kRendererThreads) setenv("LP_NUM_THREADS", std::to_string(kRendererThreads).c_str(), 0);
}

bool GlContext::Create() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Pixel buffers and GL's texture storage come and go in large blocks: kept out of the heap,
    // a freed one goes back to the system instead of leaving a hole the next size cannot use.
    // The renderer's own smaller blocks of each frame stay in the heap, whose top is not given
    // back before this much is free, so a frame does not grow it again from the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    PrepareForWindow();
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
    ApplySwapInterval();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    canCopyImages_ = extensions && std::strstr(extensions, "GL_ARB_copy_image") != nullptr;

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

void GlContext::UseWindow(SDL_Window* window) {
    // Always made current again: a destroyed window leaves no context current, and a new
    // window can reuse the old one's address.
    SDL_Window* target = window ? window : hidden_;
    if (SDL_GL_MakeCurrent(target, context_) != 0) {
        SDL_GL_MakeCurrent(hidden_, context_);
        target = hidden_;
    }
    window_ = target;
    ForgetShownImage();
    ApplySwapInterval();
    Disturb();
}

void GlContext::ApplySwapInterval() {
    pacingApplied_ = GlPresentPacer::Enabled();
    const bool intervalSet = SDL_GL_SetSwapInterval(pacingApplied_ ? 1 : 0) == 0;
    // SDL's offscreen driver accepts an interval but its surfaces are never shown, so nothing
    // waits for a refresh there.
    const char* driver = SDL_GetCurrentVideoDriver();
    driverPaces_ = pacingApplied_ && intervalSet && !(driver && std::strcmp(driver, "offscreen") == 0);
}

void GlContext::Pace(bool sleepAlways) {
    if (GlPresentPacer::Enabled() != pacingApplied_) ApplySwapInterval();
    if (driverPaces_ && !sleepAlways) return;
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const int64_t wait = pacer_.WaitBefore(now);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

bool GlContext::CopyTexture(GLuint from, int fromLevel, GLuint to, int width, int height) {
    if (!canCopyImages_ || !from || !to) return false;
    glCopyImageSubData(from, GL_TEXTURE_2D, fromLevel, 0, 0, 0, to, GL_TEXTURE_2D, 0, 0, 0, 0, width, height, 1);
    return true;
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

void GlContext::ForgetShownImage() { shownW_ = shownH_ = shownDrawableW_ = shownDrawableH_ = 0; }

bool GlContext::Shows(GLuint texture, int width, int height, int drawableW, int drawableH) {
    frame_.resize(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
    if (width == shownW_ && height == shownH_ && drawableW == shownDrawableW_ && drawableH == shownDrawableH_ &&
        frame_ == shown_)
        return true;
    shown_.swap(frame_);
    shownW_ = width;
    shownH_ = height;
    shownDrawableW_ = drawableW;
    shownDrawableH_ = drawableH;
    return false;
}

void GlContext::Present(GLuint texture, int width, int height) {
    int drawableW = 0;
    int drawableH = 0;
    SDL_GL_GetDrawableSize(window_, &drawableW, &drawableH);
    if (drawableW <= 0 || drawableH <= 0 || width <= 0 || height <= 0) return;
    Disturb();
    // A static screen (a menu nobody touches) is drawn again each frame: scaling it into the
    // window once more would cost more than the frame itself.
    if (Shows(texture, width, height, drawableW, drawableH)) {
        Pace(true);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableW, drawableH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PlatformLetterbox box = PlatformComputeLetterbox(drawableW, drawableH, width, height);
    // The image's top row is row 0 of the texture; the window's top is GL's last row.
    int top = drawableH - box.y;
    DrawTexturedQuad(texture, 0, 1, 1, 0, box.x, top - box.height, box.x + box.width, top, drawableW, drawableH, true);
    Pace(false);
    SDL_GL_SwapWindow(window_);
    ++imagesShown_;
}

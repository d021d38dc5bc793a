// A framebuffer object over a colour texture, with the depth-stencil renderbuffer of an attached
// z-buffer when there is one. Image rows are stored top row first: the device renders with clip
// y negated.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl_api.h"

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Binds the framebuffer of this colour texture and depth buffer (0: none), rebuilding it
    // when either changed. False when the framebuffer is incomplete.
    bool Bind(GLuint colourTexture, GLuint depthRenderbuffer);

    // RGBA8 rows of the bound image, top row first.
    static void ReadPixels(int width, int height, std::vector<uint8_t>* rgba);

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    bool complete_ = false;
};

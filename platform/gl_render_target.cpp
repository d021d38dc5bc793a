/*
 * Creates the framebuffer on the first Bind and keeps its attachments until a name changes.
 * ReadPixels takes whatever framebuffer is bound, so a successful Bind must come first.
 */
#include "platform/gl_render_target.h"

#include <cstddef>

#include "platform/gl_context.h"

GlRenderTarget::~GlRenderTarget() {
    if (framebuffer_ && GlContext::Existing()) glDeleteFramebuffers(1, &framebuffer_);
}

bool GlRenderTarget::Bind(GLuint colourTexture, GLuint depthRenderbuffer) {
    if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A failed check is not remembered as final: the next call attaches and tests again.
    if (colourTexture != colour_ || depthRenderbuffer != depth_ || !complete_) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer);
        colour_ = colourTexture;
        depth_ = depthRenderbuffer;
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    return complete_;
}

void GlRenderTarget::ReadPixels(int width, int height, std::vector<uint8_t>* rgba) {
    rgba->resize(static_cast<size_t>(width) * height * 4);
    // RGBA8 rows are multiples of 4 bytes, so GL's default pack alignment adds no padding.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
}

/*
 * Turns one Direct3D draw call into fixed-function OpenGL calls. Draw is the way in: it resolves
 * the textures, lets the Apply steps bring GL in line with the device state, then issues the
 * primitives and counts them. The steps remember what they last set and skip GL calls when nothing
 * has changed. That memory counts only while valid_ is true, and a changed GlContext epoch clears
 * it. The steps run in a fixed order, because lighting relies on the matrix mode left by the
 * transforms, and the arrays on the unit count found by the stages.
 */
#include "platform/gl_pipeline.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d_light.h"
#include "platform/d3d_material.h"
#include "platform/ddraw_surface.h"
#include "platform/gl_context.h"

namespace {

// Every GL implementation with fixed-function lighting offers at least eight lights, so no query
// is needed.
constexpr int kMaxLights = 8;

// Compares bytes, not values: 0.0 and -0.0 count as different, which costs a repeated GL call but
// never skips a needed one.
bool Same(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// The caller picks the fallback for values not listed: ONE for the source and ZERO for the
// destination, which together replace the old pixel as if blending were off.
GLenum BlendFactor(DWORD blend, GLenum fallback) {
    switch (blend) {
        case D3DBLEND_ZERO: return GL_ZERO;
        case D3DBLEND_ONE: return GL_ONE;
        case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
        default: return fallback;
    }
}

// D3DCMP_ALWAYS and unknown values share the default, so a value that was never set lets every
// pixel pass.
GLenum CompareFunc(DWORD cmp) {
    switch (cmp) {
        case D3DCMP_NEVER: return GL_NEVER;
        case D3DCMP_LESS: return GL_LESS;
        case D3DCMP_EQUAL: return GL_EQUAL;
        case D3DCMP_LESSEQUAL: return GL_LEQUAL;
        case D3DCMP_GREATER: return GL_GREATER;
        case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

void Enable(GLenum cap, bool on) {
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// Each 8-bit channel is scaled so that 255 becomes exactly 1.0; 128 becomes about 0.502.
void ColourOf(D3DCOLOR c, GLfloat out[4]) {
    out[0] = RGBA_GETRED(c) / 255.0f;
    out[1] = RGBA_GETGREEN(c) / 255.0f;
    out[2] = RGBA_GETBLUE(c) / 255.0f;
    out[3] = RGBA_GETALPHA(c) / 255.0f;
}

void ColourOf(const D3DCOLORVALUE& c, GLfloat out[4]) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Where a combiner argument comes from and how it is read. There are two operands because the
// alpha half of a GL combiner accepts only the alpha forms, while the colour half may read colour
// or alpha.
struct CombinerArg {
    GLenum source;
    GLenum colourOperand;
    GLenum alphaOperand;
};

// Splits a D3D argument into its source and its two modifier bits. D3DTA_TEXTURE with
// D3DTA_COMPLEMENT gives GL_TEXTURE read as one minus colour and one minus alpha; adding
// D3DTA_ALPHAREPLICATE makes the colour half read one minus alpha as well.
CombinerArg ArgOf(DWORD arg) {
    CombinerArg a;
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_CURRENT: a.source = GL_PREVIOUS; break;
        case D3DTA_TEXTURE: a.source = GL_TEXTURE; break;
        case D3DTA_TFACTOR: a.source = GL_CONSTANT; break;
        default: a.source = GL_PRIMARY_COLOR; break;  // diffuse; specular is not carried separately
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    a.alphaOperand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    a.colourOperand = (arg & D3DTA_ALPHAREPLICATE) ? a.alphaOperand
                                                     : (complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR);
    return a;
}

// One half (colour or alpha) of a stage as a GL_COMBINE texture environment.
void SetCombiner(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src[3] = {GLenum(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB), GLenum(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                           GLenum(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum operand[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                               GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                               GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    // Writes one argument slot, taking the operand that suits the half being set.
    auto setArg = [&](int slot, CombinerArg a) {
        glTexEnvi(GL_TEXTURE_ENV, src[slot], a.source);
        glTexEnvi(GL_TEXTURE_ENV, operand[slot], alpha ? a.alphaOperand : a.colourOperand);
    };
    GLenum mode = GL_REPLACE;
    GLfloat scale = 1.0f;
    CombinerArg first = ArgOf(arg1);
    CombinerArg second = ArgOf(arg2);
    // The third argument is the weight in GL_INTERPOLATE, which computes arg1 * weight + arg2 * (1
    // - weight). It is read as alpha in both halves: with a diffuse alpha of 0.25 the result is a
    // quarter of arg1 and three quarters of arg2. The other modes ignore it.
    CombinerArg third = {GL_PRIMARY_COLOR, GL_SRC_ALPHA, GL_SRC_ALPHA};
    switch (op) {
        case D3DTOP_SELECTARG1: break;
        case D3DTOP_SELECTARG2: first = second; break;
        case D3DTOP_MODULATE: mode = GL_MODULATE; break;
        // GL applies the scale before clamping: 0.5 * 0.4 gives 0.2 and then 0.4 here, or 0.8 with
        // the factor of 4.
        case D3DTOP_MODULATE2X: mode = GL_MODULATE; scale = 2.0f; break;
        case D3DTOP_MODULATE4X: mode = GL_MODULATE; scale = 4.0f; break;
        case D3DTOP_ADD: mode = GL_ADD; break;
        case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; break;
        case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; break;
        case D3DTOP_BLENDDIFFUSEALPHA: mode = GL_INTERPOLATE; break;
        case D3DTOP_BLENDTEXTUREALPHA: mode = GL_INTERPOLATE; third.source = GL_TEXTURE; break;
        case D3DTOP_BLENDCURRENTALPHA: mode = GL_INTERPOLATE; third.source = GL_PREVIOUS; break;
        // GL_PREVIOUS is the result of the unit before, and on unit 0 the primary colour, so a
        // stage whose alpha operation is disabled leaves alpha as it was.
        default: first = {GL_PREVIOUS, GL_SRC_COLOR, GL_SRC_ALPHA}; break;  // alpha disabled: pass on
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, mode);
    setArg(0, first);
    setArg(1, second);
    setArg(2, third);
    // Written even when it is 1, because the unit keeps the scale of an earlier MODULATE2X or
    // MODULATE4X.
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
}

// Border addressing repeats the edge texel, just like clamp. The result is never 0, which
// ApplyStages relies on, since a wrapS of 0 there stands for a sampler not yet applied.
GLint WrapOf(DWORD address) { return address == D3DTADDRESS_CLAMP || address == D3DTADDRESS_BORDER ? GL_CLAMP_TO_EDGE
                                    : address == D3DTADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_REPEAT; }

// A mipmap filter on a texture with a single level would make it incomplete, so the mip setting
// counts only when there are more levels. Linear with D3DTFP_POINT gives GL_LINEAR_MIPMAP_NEAREST
// with five levels and plain GL_LINEAR with one.
GLint MinFilterOf(DWORD min, DWORD mip, bool hasMips) {
    const bool linear = min != D3DTFN_POINT;
    if (!hasMips || mip == D3DTFP_NONE || mip == 0) return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTFP_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// Also reports the fewest vertices that form one primitive. Draw turns away smaller counts, which
// keeps its unsigned drawn - 2 and drawn - 1 from wrapping round.
GLenum PrimitiveMode(D3DPRIMITIVETYPE type, DWORD* minimum) {
    switch (type) {
        case D3DPT_POINTLIST: *minimum = 1; return GL_POINTS;
        case D3DPT_LINELIST: *minimum = 2; return GL_LINES;
        case D3DPT_LINESTRIP: *minimum = 2; return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST: *minimum = 3; return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP: *minimum = 3; return GL_TRIANGLE_STRIP;
        default: *minimum = 3; return GL_TRIANGLE_FAN;
    }
}

}  // namespace

// Walks the vertex fields in the fixed order D3D lays them out and adds up their offsets. XYZ with
// a normal and one texture set gives normal 12, tex[0] 24 and stride 32; XYZRHW with diffuse,
// specular and one set gives 16, 20, 24 and again 32. On false the caller's layout is left
// unchanged.
bool GlVertexLayout::FromFvf(DWORD fvf, GlVertexLayout* layout) {
    const DWORD known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_RESERVED1 | D3DFVF_DIFFUSE |
                        D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    // Refuses bits whose size is not known here, since each offset after them would be wrong, and
    // position types other than the two handled.
    if ((fvf & ~known) || (position != D3DFVF_XYZ && position != D3DFVF_XYZRHW)) return false;
    const int texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The count field can hold up to 15, while D3D defines eight sets; the check also bounds the
    // loop that fills tex.
    if (texCount > 8) return false;
    GlVertexLayout l;
    l.pretransformed = position == D3DFVF_XYZRHW;
    // Vertices already in screen space are not lit, and D3D does not allow a normal with them.
    if (l.pretransformed && (fvf & D3DFVF_NORMAL)) return false;
    DWORD offset = l.pretransformed ? 16 : 12;
    if (fvf & D3DFVF_NORMAL) {
        l.normal = static_cast<int>(offset);
        offset += 12;
    }
    // The reserved DWORD is not read, but it still takes up room in the vertex.
    if (fvf & D3DFVF_RESERVED1) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        l.diffuse = static_cast<int>(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        l.specular = static_cast<int>(offset);
        offset += 4;
    }
    l.texCount = texCount;
    for (int i = 0; i < texCount; ++i) {
        l.tex[i] = static_cast<int>(offset);
        offset += 8;
    }
    l.stride = offset;
    *layout = l;
    return true;
}

// Compares the whole render state array at once, so a change to any entry sets this entire group
// again.
void GlPipeline::ApplyRenderStates(const GlDrawContext& c) {
    const DWORD* r = c.state->render;
    if (valid_ && targetHasDepth_ == c.targetHasDepth && Same(render_, r, sizeof render_)) return;
    Enable(GL_BLEND, r[D3DRENDERSTATE_ALPHABLENDENABLE] != 0);
    glBlendFunc(BlendFactor(r[D3DRENDERSTATE_SRCBLEND], GL_ONE), BlendFactor(r[D3DRENDERSTATE_DESTBLEND], GL_ZERO));
    // Both conditions are needed: the application may leave ZENABLE on while drawing into a target
    // without a depth buffer. That is why targetHasDepth is part of the comparison above.
    Enable(GL_DEPTH_TEST, r[D3DRENDERSTATE_ZENABLE] != 0 && c.targetHasDepth);
    glDepthFunc(CompareFunc(r[D3DRENDERSTATE_ZFUNC]));
    glDepthMask(r[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    Enable(GL_ALPHA_TEST, r[D3DRENDERSTATE_ALPHATESTENABLE] != 0);
    // Only the low 8 bits of the reference count, scaled to GL's 0 to 1 range: 0x80 becomes about
    // 0.502.
    glAlphaFunc(CompareFunc(r[D3DRENDERSTATE_ALPHAFUNC]), (r[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    // Images are drawn with y negated, which turns the screen's clockwise into GL's
    // counter-clockwise.
    const DWORD cull = r[D3DRENDERSTATE_CULLMODE];
    Enable(GL_CULL_FACE, cull == D3DCULL_CW || cull == D3DCULL_CCW);
    glFrontFace(GL_CCW);
    // With the front face set to counter-clockwise, a triangle that is clockwise on the D3D screen
    // is a GL front face, so D3DCULL_CW removes the front and D3DCULL_CCW the back.
    glCullFace(cull == D3DCULL_CW ? GL_FRONT : GL_BACK);
    const DWORD fill = r[D3DRENDERSTATE_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    glShadeModel(r[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    Enable(GL_DITHER, r[D3DRENDERSTATE_DITHERENABLE] != 0);
    std::memcpy(render_, r, sizeof render_);
    targetHasDepth_ = c.targetHasDepth;
}

// Sets the viewport and one of two matrix setups: screen coordinates for pretransformed vertices,
// or world, view and projection for the others. Both use the same GL matrices, so a switch from
// one kind to the other reloads them even if the D3D matrices are unchanged.
void GlPipeline::ApplyTransforms(const GlDrawContext& c, bool pretransformed, bool lines) {
    const DeviceState& s = *c.state;
    const D3DVIEWPORT2& v = c.viewport;
    const bool sameViewport = Same(&viewport_, &v, sizeof v);
    if (!valid_ || !sameViewport) {
        glViewport(static_cast<GLint>(v.dwX), static_cast<GLint>(v.dwY), static_cast<GLsizei>(v.dwWidth),
                   static_cast<GLsizei>(v.dwHeight));
        glDepthRange(v.dvMinZ, v.dvMaxZ);
    }
    if (pretransformed) {
        // The offset below depends on whether lines are drawn, so a change from triangles to lines
        // needs a new matrix too.
        if (valid_ && pretransformed_ && sameViewport && pretransformedLines_ == lines) return;
        // Pixel coordinates of the render target; D3D samples pixels at integer coordinates,
        // GL at half-integers. Lines go a little further, so that their end points lie inside a
        // pixel rather than on its centre, where rasterisers break ties in their own ways.
        const float w = static_cast<float>(v.dwWidth);
        const float h = static_cast<float>(v.dwHeight);
        const float offset = lines ? 0.5f + 1.0f / 64.0f : 0.5f;
        GLfloat m[16] = {};
        m[0] = 2.0f / w;
        m[5] = 2.0f / h;
        m[10] = 2.0f;
        // Subtracts the viewport origin, which glViewport adds again. With dwX 100 and dwWidth
        // 200, x = 150 becomes 1.5 - 0.995 - 1 = -0.495, which lands at 100 + 0.505 * 100 = 150.5,
        // the centre of pixel 150.
        m[12] = (offset - static_cast<float>(v.dwX)) * 2.0f / w - 1.0f;
        m[13] = (offset - static_cast<float>(v.dwY)) * 2.0f / h - 1.0f;
        m[14] = -1.0f;
        m[15] = 1.0f;
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(m);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else {
        // The viewport counts here because its clip window is part of the projection matrix.
        const bool sameProjection = valid_ && !pretransformed_ && sameViewport &&
                                    Same(&projection_, &s.projection, sizeof(D3DMATRIX));
        if (!sameProjection) {
            // Clip window to GL clip space, y negated, depth 0..w to -w..w.
            GLfloat fix[16] = {};
            // For the usual clip window (x -1, y 1, width 2, height 2) the x and y scales come out
            // as 1 and -1 and both offsets as 0, so all that is left is the flip of y and the
            // depth change z' = 2z - w.
            fix[0] = 2.0f / v.dvClipWidth;
            fix[12] = -2.0f * v.dvClipX / v.dvClipWidth - 1.0f;
            fix[5] = -2.0f / v.dvClipHeight;
            fix[13] = 2.0f * (v.dvClipY - v.dvClipHeight) / v.dvClipHeight + 1.0f;
            fix[10] = 2.0f;
            fix[14] = -1.0f;
            fix[15] = 1.0f;
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(fix);
            // D3D matrices are stored by rows for row vectors and GL matrices by columns for
            // column vectors. The two differences cancel, so the 16 floats go in without a
            // transpose. GL applies the matrix multiplied last first: projection, then the clip
            // window correction.
            glMultMatrixf(&s.projection._11);
            // Modelview mode is left selected on each path that changes it. The loads below, and
            // the push and pop in ApplyLighting, count on that.
            glMatrixMode(GL_MODELVIEW);
            projection_ = s.projection;
        }
        const bool sameModelview = valid_ && !pretransformed_ && Same(&view_, &s.view, sizeof(D3DMATRIX)) &&
                                   Same(&world_, &s.world, sizeof(D3DMATRIX));
        if (!sameModelview) {
            glLoadMatrixf(&s.view._11);
            glMultMatrixf(&s.world._11);
            view_ = s.view;
            world_ = s.world;
        }
    }
    pretransformed_ = pretransformed;
    pretransformedLines_ = lines;
    viewport_ = v;
}

// Updates GL's lighting in two separate parts, material and lights, each with its own comparison.
// Both need lit_ to be true, so the first lit draw after an unlit one sends everything again. Must
// run after ApplyTransforms, whose modelview matrix it saves and restores.
void GlPipeline::ApplyLighting(const GlDrawContext& c, bool lit) {
    const DeviceState& s = *c.state;
    if (!lit) {
        if (!valid_ || lit_) glDisable(GL_LIGHTING);
        lit_ = false;
        return;
    }
    const DWORD handle = s.light[D3DLIGHTSTATE_MATERIAL];
    const DWORD ambient = s.light[D3DLIGHTSTATE_AMBIENT];
    const DWORD specular = s.render[D3DRENDERSTATE_SPECULARENABLE];
    // The handle alone is not enough, since a material can change behind the same handle; the
    // version number catches that.
    const bool sameMaterial = valid_ && lit_ && material_ == handle && ambient_ == ambient &&
                              specularEnable_ == specular && materialVersion_ == Direct3DMaterial::Version();
    // The view matrix belongs to the comparison because GL stores light positions in eye space, so
    // a camera move makes the stored ones stale. The world matrix plays no part.
    const bool sameLights = valid_ && lit_ && lights_ == c.lights && lightsVersion_ == c.lightsVersion &&
                            Same(&lightsView_, &s.view, sizeof(D3DMATRIX));
    if (!valid_ || !lit_) {
        glEnable(GL_LIGHTING);
        // A world matrix with scaling changes the length of the normals, and with it the
        // brightness, unless GL brings them back to unit length.
        glEnable(GL_NORMALIZE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    }
    if (!sameMaterial) {
        GLfloat colour[4];
        ColourOf(ambient, colour);
        colour[3] = 1.0f;
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
        // Without a material the mesh is lit as white.
        D3DMATERIAL white;
        std::memset(&white, 0, sizeof white);
        white.diffuse = white.ambient = {1, 1, 1, 1};
        const D3DMATERIAL* m = Direct3DMaterial::FromHandle(handle);
        if (!m) m = &white;
        ColourOf(m->diffuse, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
        ColourOf(m->ambient, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
        ColourOf(m->emissive, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
        ColourOf(specular ? m->specular : D3DCOLORVALUE{0, 0, 0, 1}, colour);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
        // GL rejects a shininess outside 0 to 128 and would keep the old value, so the power is
        // clamped first.
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, std::max(0.0f, m->power)));
        material_ = handle;
        ambient_ = ambient;
        specularEnable_ = specular;
        materialVersion_ = Direct3DMaterial::Version();
    }
    if (!sameLights) {
        // Light positions are taken through the view matrix alone: lights live in world space.
        glPushMatrix();
        glLoadMatrixf(&s.view._11);
        int used = 0;
        for (Direct3DLight* light : *c.lights) {
            const D3DLIGHT2& l = light->Data();
            // Active lights are packed into consecutive GL lights from 0 upwards; once eight are
            // taken, the rest of the list is passed over.
            if (!(l.dwFlags & D3DLIGHT_ACTIVE) || used == kMaxLights) continue;
            const GLenum id = GL_LIGHT0 + used++;
            GLfloat colour[4];
            ColourOf(l.dcvColor, colour);
            glLightfv(id, GL_DIFFUSE, colour);
            glLightfv(id, GL_SPECULAR, colour);
            const GLfloat black[4] = {0, 0, 0, 1};
            // The scene's ambient light is already set through the light model, so a light adds
            // none of its own.
            glLightfv(id, GL_AMBIENT, black);
            const bool directional = l.dltType == D3DLIGHT_DIRECTIONAL;
            // A D3D direction is where the light travels; GL wants the way towards the light.
            const GLfloat position[4] = {directional ? -l.dvDirection.x : l.dvPosition.x,
                                         directional ? -l.dvDirection.y : l.dvPosition.y,
                                         directional ? -l.dvDirection.z : l.dvPosition.z, directional ? 0.0f : 1.0f};
            glLightfv(id, GL_POSITION, position);
            // GL divides by a0 + a1 * d + a2 * d * d. With all three at zero this would be a
            // division by zero, so such a light gets a constant 1 and does not fade with distance.
            const bool noAttenuation = l.dvAttenuation0 == 0 && l.dvAttenuation1 == 0 && l.dvAttenuation2 == 0;
            glLightf(id, GL_CONSTANT_ATTENUATION, noAttenuation || directional ? 1.0f : l.dvAttenuation0);
            glLightf(id, GL_LINEAR_ATTENUATION, directional ? 0.0f : l.dvAttenuation1);
            glLightf(id, GL_QUADRATIC_ATTENUATION, directional ? 0.0f : l.dvAttenuation2);
            if (l.dltType == D3DLIGHT_SPOT) {
                const GLfloat direction[3] = {l.dvDirection.x, l.dvDirection.y, l.dvDirection.z};
                glLightfv(id, GL_SPOT_DIRECTION, direction);
                // dvPhi is the full cone angle in radians, GL wants half of it in degrees: 1.0
                // becomes about 28.6. Apart from the special value 180, GL accepts nothing above
                // 90.
                glLightf(id, GL_SPOT_CUTOFF, std::min(90.0f, l.dvPhi * 0.5f * 57.29578f));
                glLightf(id, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.dvFalloff)));
            } else {
                // 180 means light in all directions. It has to be written because this GL light
                // may have been a spot the last time.
                glLightf(id, GL_SPOT_CUTOFF, 180.0f);
            }
            glEnable(id);
        }
        // Turns off lights left on from before: with five enabled earlier and three now, lights 3
        // and 4. When the remembered state is not valid, all from used up to the eighth are turned
        // off.
        for (int i = used; i < std::max(enabledLights_, valid_ ? 0 : kMaxLights); ++i) glDisable(GL_LIGHT0 + i);
        glPopMatrix();
        enabledLights_ = used;
        lights_ = c.lights;
        lightsVersion_ = c.lightsVersion;
        lightsView_ = s.view;
    }
    lit_ = true;
}

// Maps each D3D texture stage to the GL texture unit of the same number. Bindings, sampler
// settings and combiner setup are kept apart, so a draw that changes only the texture does not
// rewrite the combiners.
void GlPipeline::ApplyStages(const GlDrawContext& c, const GLuint* textures) {
    const DeviceState& s = *c.state;
    GlContext* gl = GlContext::Existing();

    // The first stage with a disabled colour operation ends the chain, even if later stages are
    // set up.
    int units = 0;
    while (units < D3DTEXTURESTAGES && s.stage[units][D3DTSS_COLOROP] != D3DTOP_DISABLE) ++units;

    const DWORD factor = s.render[D3DRENDERSTATE_TEXTUREFACTOR];
    for (int unit = 0; unit < D3DTEXTURESTAGES; ++unit) {
        const bool on = unit < units;
        const DWORD* st = s.stage[unit];
        // A change in the number of units makes every stage count as changed. A stage that comes
        // back into use is therefore bound and set up afresh, although boundTextures_ was not kept
        // up while it was off.
        const bool sameState = valid_ && Same(stages_[unit], st, sizeof stages_[unit]) && factor == textureFactor_ &&
                               activeUnits_ == units;
        // GL skips the combiner of a unit without an enabled texture, so a stage that has none
        // still needs one for its operation to run. White leaves a modulate unchanged.
        GLuint texture = textures[unit] ? textures[unit] : gl->WhiteTexture();
        // A unit is skipped only if its sampler has been applied too; a wrapS of 0 marks one that
        // has not.
        if (sameState && (!on || boundTextures_[unit] == texture) &&
            (!on || !c.textures[unit] || c.textures[unit]->AppliedSampler().wrapS != 0))
            continue;
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!on) {
            glDisable(GL_TEXTURE_2D);
            std::memcpy(stages_[unit], st, sizeof stages_[unit]);
            continue;
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTextures_[unit] = texture;
        if (c.textures[unit]) {
            DirectDrawSurface::Sampler want;
            want.wrapS = WrapOf(st[D3DTSS_ADDRESSU]);
            want.wrapT = WrapOf(st[D3DTSS_ADDRESSV]);
            want.magFilter = st[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR;
            want.minFilter = MinFilterOf(st[D3DTSS_MINFILTER], st[D3DTSS_MIPFILTER], c.textures[unit]->MipLevels() > 1);
            // Sampler settings belong to the GL texture object and not to the unit, so the surface
            // itself holds the record of what was applied.
            DirectDrawSurface::Sampler& have = c.textures[unit]->AppliedSampler();
            if (have.wrapS != want.wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, want.wrapS);
            if (have.wrapT != want.wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, want.wrapT);
            if (have.magFilter != want.magFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, want.magFilter);
            if (have.minFilter != want.minFilter) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, want.minFilter);
            have = want;
        }
        if (!sameState) {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            GLfloat colour[4];
            ColourOf(factor, colour);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
            SetCombiner(false, st[D3DTSS_COLOROP], st[D3DTSS_COLORARG1], st[D3DTSS_COLORARG2]);
            SetCombiner(true, st[D3DTSS_ALPHAOP], st[D3DTSS_ALPHAARG1], st[D3DTSS_ALPHAARG2]);
            std::memcpy(stages_[unit], st, sizeof stages_[unit]);
        }
    }
    // Stored after the loop: the comparison reads the old factor and unit count for each stage,
    // and an earlier update would make the later stages look unchanged.
    textureFactor_ = factor;
    activeUnits_ = units;
}

// Bits 0, 1 and 2 stand for position, normal and colour, and 3 + unit for texture coordinates. For
// the latter the caller must first select the unit with glClientActiveTexture, because GL keeps
// that switch per unit.
void GlPipeline::SetArrayEnabled(int bit, GLenum array, bool on) {
    const unsigned mask = 1u << bit;
    if (valid_ && ((enabledArrays_ & mask) != 0) == on) return;
    if (on) {
        glEnableClientState(array);
        enabledArrays_ |= mask;
    } else {
        glDisableClientState(array);
        enabledArrays_ &= ~mask;
    }
}

// The pointers are set on each draw, since they lead straight into the caller's vertex memory,
// which must stay in place until the draw call has been made.
void GlPipeline::ApplyArrays(const GlDrawContext& c, const GlVertexLayout& l, const uint8_t* base) {
    const GLsizei stride = static_cast<GLsizei>(l.stride);
    SetArrayEnabled(0, GL_VERTEX_ARRAY, true);
    glVertexPointer(3, GL_FLOAT, stride, base);
    SetArrayEnabled(1, GL_NORMAL_ARRAY, l.normal >= 0);
    if (l.normal >= 0) glNormalPointer(GL_FLOAT, stride, base + l.normal);
    SetArrayEnabled(2, GL_COLOR_ARRAY, l.diffuse >= 0);
    // A D3DCOLOR lies in memory as blue, green, red, alpha on a little-endian machine, which is
    // what GL_BGRA reads. Without a colour field white is set each time, because GL leaves the
    // current colour undefined after drawing with a colour array.
    if (l.diffuse >= 0)
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + l.diffuse);
    else
        glColor4f(1, 1, 1, 1);
    // Coordinates only for the stages in use; a set the format lacks reads (0, 0).
    for (int unit = 0; unit < activeUnits_; ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + unit);
        // Stages choose their coordinate set by number, so two stages can share one set.
        const int set = static_cast<int>(c.state->stage[unit][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
        SetArrayEnabled(3 + unit, GL_TEXTURE_COORD_ARRAY, set < l.texCount);
        if (set < l.texCount)
            glTexCoordPointer(2, GL_FLOAT, stride, base + l.tex[set]);
        else
            glMultiTexCoord2f(GL_TEXTURE0 + unit, 0, 0);
    }
}

// Draws count vertices in order, or indexCount indices into them when indices is not null. Too few
// for one primitive returns before any GL call and without touching the statistics.
void GlPipeline::Draw(const GlDrawContext& c, D3DPRIMITIVETYPE type, const GlVertexLayout& layout,
                      const void* vertices, DWORD count, const WORD* indices, DWORD indexCount) {
    DWORD minimum = 0;
    const GLenum mode = PrimitiveMode(type, &minimum);
    const DWORD drawn = indices ? indexCount : count;
    if (drawn < minimum) return;
    GlContext* gl = GlContext::Existing();
    // Uploads first: they rebind textures behind the pipeline's back.
    GLuint textures[D3DTEXTURESTAGES];
    for (int unit = 0; unit < D3DTEXTURESTAGES; ++unit)
        textures[unit] = c.textures[unit] ? c.textures[unit]->Texture() : 0;
    // Checked after the textures are fetched, so that a Disturb during an upload is noticed too.
    if (valid_ && epoch_ != gl->Epoch()) valid_ = false;
    ApplyStages(c, textures);
    ApplyRenderStates(c);
    ApplyTransforms(c, layout.pretransformed, mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_POINTS);
    ApplyLighting(c, layout.normal >= 0 && c.state->render[D3DRENDERSTATE_LIGHTING] != 0);
    ApplyArrays(c, layout, static_cast<const uint8_t*>(vertices));
    if (indices)
        glDrawElements(mode, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    // Set only after each step has run, as they all read valid_ to decide whether to write
    // everything.
    valid_ = true;
    epoch_ = gl->Epoch();

    stats_.vertices += count;
    // A triangle list of 7 counts as 2 triangles, a strip or fan of 5 as 3, and a line strip of 5
    // as 4 lines. These counts follow the indices when there are any, while the vertex total adds
    // the size of the vertex array.
    switch (type) {
        case D3DPT_TRIANGLELIST: stats_.triangles += drawn / 3; break;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN: stats_.triangles += drawn - 2; break;
        case D3DPT_LINELIST: stats_.lines += drawn / 2; break;
        case D3DPT_LINESTRIP: stats_.lines += drawn - 1; break;
        default: stats_.points += drawn; break;
    }
}

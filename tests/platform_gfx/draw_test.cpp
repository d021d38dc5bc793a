// Geometry: transforms, depth, culling, lighting and pre-transformed vertices at exact pixels.
#include <cmath>
#include <cstring>
#include <functional>

#include "gfx_fixture.h"

namespace {

// The field order has to follow kColourFvf: position first, then diffuse colour, with no gap. The
// device reads raw memory by that code, so the two must change together.
struct ColourVertex {
    float x, y, z;
    D3DCOLOR colour;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// D3DCOLOR packs alpha in the top byte, then red, green and blue, while Rgba lists red first and
// alpha last. 0xFFFF0000 and {255, 0, 0, 255} are thus the same red.
const D3DCOLOR kRed = 0xFFFF0000;
const D3DCOLOR kGreen = 0xFF00FF00;
const Rgba kBlack = {0, 0, 0, 255};
const Rgba kRedPixel = {255, 0, 0, 255};
const Rgba kGreenPixel = {0, 255, 0, 255};

// A left-handed perspective projection with a 90 degree field of view.
D3DMATRIX Perspective(float zn, float zf) {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    // After the division by w = z the depth is q * (z - zn) / z, which is 0 at zn and 1 at zf. For
    // planes 1 and 100, q is about 1.0101: z = 2 gives 0.505 and is kept, z = 200 gives 1.005 and
    // z = 0.5 gives -1.01, both outside the range 0 to 1.
    const float q = zf / (zf - zn);
    m._11 = 1;
    m._22 = 1;
    m._33 = q;
    // Copies z into w. With _11 and _22 at 1, the edge of the view lies at x = z, which is what 90
    // degrees means.
    m._34 = 1;
    m._43 = -q * zn;
    return m;
}

// Written for row vectors: (1, 0) goes to (cos, sin), counter-clockwise with y up. Half a turn
// negates x and y and leaves z alone.
D3DMATRIX RotationZ(float radians) {
    D3DMATRIX m = Identity();
    m._11 = std::cos(radians);
    m._12 = std::sin(radians);
    m._21 = -std::sin(radians);
    m._22 = std::cos(radians);
    return m;
}

}  // namespace

// A triangle in the upper right of clip space, its centroid at clip (0.4, 0.4), i.e. pixel
// (44.8, 19.2) of the 64x64 image.
struct TransformCase {
    const char* name;
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    float depth;  // z of the triangle; x and y scale with it
    // When false, the pixel at x, y must stay black: it is where the triangle would show if it
    // were not clipped.
    bool drawn;
    int x, y;  // where the triangle lands
};

TEST_F(GfxTest, TrianglesLandWhereWorldViewAndProjectionPutThem) {
    // The pixel is ((x + 1) * 32, (1 - y) * 32), cut to whole numbers. In the view row the
    // centroid's x is 0.4 - 1.5 + 0.3 = -0.8, giving 6.4, and its y is 0.4 - 1 = -0.6, giving
    // 51.2, hence 6 and 51.
    const TransformCase cases[] = {
        {"identity", Identity(), Identity(), Identity(), 0.5f, true, 44, 19},
        {"world moves down left", Translation(-1, -1, 0), Identity(), Identity(), 0.5f, true, 12, 51},
        {"view adds to world", Translation(-1.5f, -1, 0), Translation(0.3f, 0, 0), Identity(), 0.5f, true, 6, 51},
        {"perspective", Identity(), Identity(), Perspective(1, 100), 2.0f, true, 44, 19},
        {"beyond the far plane", Identity(), Identity(), Perspective(1, 100), 200.0f, false, 44, 19},
        {"before the near plane", Identity(), Identity(), Perspective(1, 100), 0.5f, false, 44, 19},
    };
    // The triangle runs counter-clockwise on screen, so the default D3DCULL_CCW would drop it and
    // the drawn cases would find black.
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0xFF000000);
        // The table is const, so the matrices are copied to variables whose addresses SetTransform
        // can take.
        D3DMATRIX world = c.world, view = c.view, projection = c.projection;
        ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_WORLD, &world), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &view), D3D_OK);
        ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);
        // With the perspective projection w = z, so x and y scale with depth.
        const float s = c.projection._34 != 0 ? c.depth : 1.0f;
        // At depth 2 the corners become (0, 0.4), (1.6, 0.4) and (0.8, 1.6). Dividing by w = 2
        // brings back the shape of the identity case, so both expect pixel (44, 19).
        ColourVertex v[3] = {{0.0f * s, 0.2f * s, c.depth, kRed},
                             {0.8f * s, 0.2f * s, c.depth, kRed},
                             {0.4f * s, 0.8f * s, c.depth, kRed}};
        ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kColourFvf, v, 3, 0), D3D_OK);
        EXPECT_TRUE(Near(Pixel(c.x, c.y), c.drawn ? kRedPixel : kBlack));
        // Upside down or mirrored would put it here.
        EXPECT_TRUE(Near(Pixel(c.x, 63 - c.y), kBlack));
        EXPECT_TRUE(Near(Pixel(63 - c.x, c.y), kBlack));
    }
}

// Describes two quads on the same spot, red and then green. zWriteFirst applies to the red one
// alone.
struct DepthCase {
    const char* name;
    DWORD zEnable;
    DWORD zWriteFirst;
    float firstZ, secondZ;
    Rgba expected;
};

// Relies on the default comparison, less or equal, in which the smaller z is nearer and wins.
TEST_F(GfxTest, DepthTestAndDepthWrite) {
    const DepthCase cases[] = {
        {"nearer first stays", TRUE, TRUE, 0.2f, 0.6f, kRedPixel},
        {"nearer second covers", TRUE, TRUE, 0.6f, 0.2f, kGreenPixel},
        {"no depth test", FALSE, TRUE, 0.2f, 0.6f, kGreenPixel},
        {"first did not write depth", TRUE, FALSE, 0.2f, 0.6f, kGreenPixel},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases draw over the same pixels, so Clear has to reset depth as well as colour.
        // Otherwise the depths of one case would decide the next.
        Clear(0xFF000000);
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZENABLE, c.zEnable), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, c.zWriteFirst), D3D_OK);
        ASSERT_EQ(DrawQuad(10, 10, 30, 30, kRed, 0, 0, 1, 1, c.firstZ), D3D_OK);
        // Turned on again for the second quad, so that the cases differ only in whether the first
        // one wrote depth.
        ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE), D3D_OK);
        ASSERT_EQ(DrawQuad(10, 10, 30, 30, kGreen, 0, 0, 1, 1, c.secondZ), D3D_OK);
        // In the last case red at 0.2 is nearer, but the buffer still holds the cleared depth, so
        // green at 0.6 passes the test and covers it.
        EXPECT_TRUE(Near(Pixel(20, 20), c.expected));
    }
}

// mode names the winding that is removed: D3DCULL_CW drops clockwise triangles and keeps the
// others.
struct CullCase {
    DWORD mode;
    bool clockwise;  // on screen
    bool drawn;
};

TEST_F(GfxTest, CullingFollowsTheWindingOnScreen) {
    const CullCase cases[] = {
        {D3DCULL_NONE, true, true}, {D3DCULL_NONE, false, true}, {D3DCULL_CW, true, false},
        {D3DCULL_CW, false, true},  {D3DCULL_CCW, true, true},   {D3DCULL_CCW, false, false},
    };
    // Screen pixels: right, then down: clockwise with y pointing down.
    const float px[3][2] = {{10, 10}, {40, 10}, {10, 40}};
    // Both vertex paths run through the same table. Transformed vertices have y pointing up and
    // pre-transformed ones have it pointing down, so a missing flip of the winding would fail in
    // one path only.
    for (bool pretransformed : {true, false}) {
        for (const CullCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << c.mode << (c.clockwise ? " clockwise" : " counter")
                                              << (pretransformed ? " pre-transformed" : " transformed"));
            Clear(0xFF000000);
            ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, c.mode), D3D_OK);
            // Swapping the last two corners reverses the winding and leaves the covered area
            // alone, so one probe pixel serves both directions.
            const int order[3] = {0, c.clockwise ? 1 : 2, c.clockwise ? 2 : 1};
            if (pretransformed) {
                D3DTLVERTEX v[3];
                for (int i = 0; i < 3; ++i) v[i] = {px[order[i]][0], px[order[i]][1], 0.5f, 1, kRed, 0, 0, 0};
                ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0), D3D_OK);
            } else {
                ColourVertex v[3];
                // Undoes the viewport mapping, 32 being half the image size. Pixel x = 10 becomes
                // -0.6875 and y = 10 becomes 0.6875, so the triangle lands where the
                // pre-transformed one does. This needs the transforms to be identity.
                for (int i = 0; i < 3; ++i)
                    v[i] = {px[order[i]][0] / 32.0f - 1.0f, 1.0f - px[order[i]][1] / 32.0f, 0.5f, kRed};
                ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kColourFvf, v, 3, 0), D3D_OK);
            }
            // (15, 15) is well inside: the slanted edge runs along x + y = 50, and here the sum is
            // 30.
            EXPECT_TRUE(Near(Pixel(15, 15), c.drawn ? kRedPixel : kBlack));
        }
    }
}

// normal and direction are in world space, and the expected red depends on the angle between the
// normal and the reversed direction.
struct LightCase {
    const char* name;
    D3DVECTOR normal;
    D3DVECTOR direction;  // where the light travels
    bool active;
    D3DMATRIX view;
    int red;  // expected; blue is always the ambient part
};

// The material reflects directional light in red only and ambient light in blue only, so the two
// parts can be read from separate channels of one pixel.
TEST_F(GfxTest, LitMeshUnderDirectionalLightAndMaterial) {
    // Red is 255 times the cosine between the normal and the way back to the light, and 0 when
    // that is negative. At sixty degrees this is 0.5 * 255 = 127.5, hence 128. In the last row a
    // light left unturned by the view would meet a turned normal from behind and give 0.
    const LightCase cases[] = {
        {"facing the light", {0, 0, -1}, {0, 0, 1}, true, Identity(), 255},
        {"facing away", {0, 0, 1}, {0, 0, 1}, true, Identity(), 0},
        {"at sixty degrees", {0, 0.8660254f, -0.5f}, {0, 0, 1}, true, Identity(), 128},
        {"light switched off", {0, 0, -1}, {0, 0, 1}, false, Identity(), 0},
        {"light travels down onto an upward face", {0, 1, 0}, {0, -1, 0}, true, Identity(), 255},
        {"light travels down past a downward face", {0, -1, 0}, {0, -1, 0}, true, Identity(), 0},
        {"normals are normalised", {0, 0, -3}, {0, 0, 1}, true, Identity(), 255},
        {"the light stays in world space when the view turns", {0, 1, 0}, {0, -1, 0}, true, RotationZ(3.14159265f),
         255},
    };
    IDirect3DMaterial3* material = nullptr;
    ASSERT_EQ(d3d_->CreateMaterial(&material, nullptr), D3D_OK);
    owned_.push_back(material);
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof m);
    m.dwSize = sizeof m;
    m.diffuse = {1, 0, 0, 1};
    m.ambient = {0, 0, 1, 1};
    ASSERT_EQ(material->SetMaterial(&m), D3D_OK);
    D3DMATERIALHANDLE handle = 0;
    ASSERT_EQ(material->GetHandle(device_, &handle), D3D_OK);
    ASSERT_EQ(device_->SetLightState(D3DLIGHTSTATE_MATERIAL, handle), D3D_OK);
    // 0x40 is 64 in each channel. The material's ambient of {0, 0, 1} lets only blue through,
    // which gives the constant 64 in the expected pixel.
    ASSERT_EQ(device_->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x404040), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);

    IDirect3DLight* light = nullptr;
    ASSERT_EQ(d3d_->CreateLight(&light, nullptr), D3D_OK);
    owned_.push_back(light);
    // Attached once, before the loop. Each case then calls SetLight on the attached light, so the
    // viewport must pick up the new values without another AddLight.
    ASSERT_EQ(viewport_->AddLight(light), D3D_OK);

    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0xFF000000);
        D3DLIGHT2 l;
        std::memset(&l, 0, sizeof l);
        l.dwSize = sizeof l;
        l.dltType = D3DLIGHT_DIRECTIONAL;
        l.dcvColor = {1, 1, 1, 1};
        l.dvDirection = c.direction;
        l.dvRange = 1000;
        // Switching off changes only the flag. The colour stays white, so an implementation that
        // ignores the flag would still light the quad.
        l.dwFlags = c.active ? D3DLIGHT_ACTIVE : 0;
        ASSERT_EQ(light->SetLight(&l), D3D_OK);
        D3DMATRIX view = c.view;
        ASSERT_EQ(device_->SetTransform(D3DTRANSFORMSTATE_VIEW, &view), D3D_OK);
        const D3DVECTOR n = c.normal;
        // The quad fills clip space, so the centre pixel is covered even after the half turn in
        // the last case. All four corners share one normal, which makes the colour uniform.
        D3DVERTEX v[4] = {{-1, 1, 0.5f, n.x, n.y, n.z, 0, 0},
                          {1, 1, 0.5f, n.x, n.y, n.z, 1, 0},
                          {1, -1, 0.5f, n.x, n.y, n.z, 1, 1},
                          {-1, -1, 0.5f, n.x, n.y, n.z, 0, 1}};
        WORD indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, v, 4, indices, 6, D3DDP_WAIT),
                  D3D_OK);
        // The tolerance of 4 allows for rounding, as with 127.5 at sixty degrees.
        EXPECT_TRUE(Near(Pixel(32, 32), {c.red, 0, 64, 255}, 4));
    }
}

TEST_F(GfxTest, LineRectangleAtIntegerCoordinatesCoversExactlyItsOutline) {
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE), D3D_OK);
    const float l = 10, t = 10, r = 20, b = 20;
    // Four segments as pairs of points. Each corner ends one segment and starts the next, so the
    // outline stays closed even under a line rule that leaves out the last pixel of a segment.
    const float corners[8][2] = {{l, t}, {r, t}, {r, t}, {r, b}, {r, b}, {l, b}, {l, b}, {l, t}};
    D3DTLVERTEX v[8];
    for (int i = 0; i < 8; ++i) v[i] = {corners[i][0], corners[i][1], 0.5f, 1, 0xFFFFFFFF, 0, 0, 0};
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_LINELIST, D3DFVF_TLVERTEX, v, 8, D3DDP_WAIT), D3D_OK);
    // Scans two pixels beyond each side as well as the interior, so stray, doubled or shifted
    // pixels fail as well as missing ones.
    for (int y = 8; y <= 22; ++y) {
        for (int x = 8; x <= 22; ++x) {
            // Both ends belong to the outline, so column 20 and row 20 are lit.
            const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
            const bool outline = inside && (x == 10 || x == 20 || y == 10 || y == 20);
            EXPECT_TRUE(Near(Pixel(x, y), outline ? Rgba{255, 255, 255, 255} : kBlack)) << x << ", " << y;
        }
    }
}

TEST_F(GfxTest, GlyphQuadSamplesEveryTexelExactlyWithLinearFiltering) {
    std::vector<D3DCOLOR> texels;
    // Red rises and green falls with the texel number, and blue depends on the column. Texel 6, in
    // row 1 and column 2, has red 96, green 144 and blue 160. No two texels are alike, so a
    // shifted or flipped picture cannot pass.
    for (int i = 0; i < 16; ++i) texels.push_back(0xFF000000u | (i * 16u << 16) | ((15 - i) * 16u << 8) | (i % 4) * 80u);
    IDirectDrawSurface4* glyph = MakeTexture(4, 4, texels, GlMakeRgbFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u));
    ASSERT_EQ(device_->SetTexture(0, TextureOf(glyph)), D3D_OK);
    // Linear filtering makes the test sensitive to where a texel is sampled. Half a texel off,
    // columns 1 and 2 would mix blue 80 and 160 into 120, far outside the tolerance of 1.
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR), D3D_OK);
    // Four by four pixels for four by four texels, so each pixel has exactly one texel to show.
    ASSERT_EQ(DrawQuad(20, 30, 24, 34, 0xFFFFFFFF), D3D_OK);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const D3DCOLOR t = texels[j * 4 + i];
            EXPECT_TRUE(Near(Pixel(20 + i, 30 + j), {int(RGBA_GETRED(t)), int(RGBA_GETGREEN(t)), int(RGBA_GETBLUE(t)), 255}, 1))
                << i << ", " << j;
        }
    // The quad covers columns 20 to 23. Its right edge at 24 is not part of it, unlike the lines
    // of the outline test.
    EXPECT_TRUE(Near(Pixel(19, 30), kBlack));
    EXPECT_TRUE(Near(Pixel(24, 33), kBlack));
}

// draw submits the three vertices it is given and returns the first failing result, or that of the
// closing call.
struct SubmitCase {
    const char* name;
    std::function<HRESULT(IDirect3DDevice3*, D3DTLVERTEX*)> draw;
};

TEST_F(GfxTest, EverySubmissionPathDrawsTheSameTriangle) {
    // The returned structure points into v and copies no vertex, so v must live until the draw is
    // done. The stride is the size of a whole vertex, since the fields lie interleaved. Parts left
    // zeroed, such as the normal, are not supplied.
    auto strided = [](D3DTLVERTEX* v) {
        D3DDRAWPRIMITIVESTRIDEDDATA data;
        std::memset(&data, 0, sizeof data);
        data.position = {&v[0].sx, sizeof(D3DTLVERTEX)};
        data.diffuse = {&v[0].color, sizeof(D3DTLVERTEX)};
        data.specular = {&v[0].specular, sizeof(D3DTLVERTEX)};
        data.textureCoords[0] = {&v[0].tu, sizeof(D3DTLVERTEX)};
        return data;
    };
    // Static, so the lambda that uses it needs no capture for it. The reversed order turns the
    // winding around, which is why culling is switched off below: the default mode would drop this
    // triangle in the indexed strided case.
    static WORD indices[3] = {2, 1, 0};
    const SubmitCase cases[] = {
        {"draw primitive", [](IDirect3DDevice3* d, D3DTLVERTEX* v) {
             return d->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0);
         }},
        {"begin, vertices, end", [](IDirect3DDevice3* d, D3DTLVERTEX* v) {
             HRESULT hr = d->Begin(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, 0);
             // Stops at the first failing vertex, so the result shows that error and not one from
             // End.
             for (int i = 0; i < 3 && hr >= 0; ++i) hr = d->Vertex(&v[i]);
             return hr < 0 ? hr : d->End(0);
         }},
        {"begin indexed, indices, end", [](IDirect3DDevice3* d, D3DTLVERTEX* v) {
             HRESULT hr = d->BeginIndexed(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, v, 3, 0);
             for (int i = 0; i < 3 && hr >= 0; ++i) hr = d->Index(static_cast<WORD>(i));
             return hr < 0 ? hr : d->End(0);
         }},
        {"strided", [strided](IDirect3DDevice3* d, D3DTLVERTEX* v) {
             D3DDRAWPRIMITIVESTRIDEDDATA data = strided(v);
             return d->DrawPrimitiveStrided(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, &data, 3, 0);
         }},
        {"indexed strided", [strided](IDirect3DDevice3* d, D3DTLVERTEX* v) {
             D3DDRAWPRIMITIVESTRIDEDDATA data = strided(v);
             return d->DrawIndexedPrimitiveStrided(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, &data, 3, indices, 3, 0);
         }},
    };
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    for (const SubmitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0xFF000000);
        D3DTLVERTEX v[3] = {{4, 4, 0.5f, 1, 0xFF00FF00, 0, 0, 0},
                            {40, 4, 0.5f, 1, 0xFF00FF00, 0, 0, 0},
                            {4, 40, 0.5f, 1, 0xFF00FF00, 0, 0, 0}};
        ASSERT_EQ(c.draw(device_, v), D3D_OK);
        EXPECT_TRUE(Near(Pixel(10, 10), kGreenPixel));
        // (38, 38) lies within the bounding box but past the slanted edge x + y = 44, so a filled
        // rectangle would be caught.
        EXPECT_TRUE(Near(Pixel(38, 38), kBlack));
    }
    // Out of order.
    EXPECT_EQ(device_->End(0), D3DERR_NOTINBEGIN);
    D3DTLVERTEX one = {};
    EXPECT_EQ(device_->Vertex(&one), D3DERR_NOTINBEGIN);
    // Opens a block with a single vertex, so index 0 is the only valid one and Index(1) must fail.
    ASSERT_EQ(device_->BeginIndexed(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, &one, 1, 0), D3D_OK);
    EXPECT_EQ(device_->Index(1), DDERR_INVALIDPARAMS);  // past the vertices
    // The refused index has not closed the block: Begin still finds it open, and End can close it
    // although it holds no indices.
    EXPECT_EQ(device_->Begin(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, 0), D3DERR_INBEGIN);
    EXPECT_EQ(device_->End(0), D3D_OK);
}

TEST_F(GfxTest, ViewportOffsetsPlacePixelsAndClipClears) {
    D3DVIEWPORT2 vp;
    std::memset(&vp, 0, sizeof vp);
    vp.dwSize = sizeof vp;
    // Read first, so that the fields not set below keep their values and only the rectangle
    // changes.
    ASSERT_EQ(viewport_->GetViewport2(&vp), D3D_OK);
    vp.dwX = 32;
    vp.dwY = 16;
    vp.dwWidth = 16;
    vp.dwHeight = 16;
    ASSERT_EQ(viewport_->SetViewport2(&vp), D3D_OK);
    // The clear keeps to the viewport.
    D3DRECT all = {0, 0, kSize, kSize};
    // The rectangle spans the whole image, but only columns 32 to 47 and rows 16 to 31 may turn
    // blue. The four probes sit on opposite corners of that area and just outside them.
    ASSERT_EQ(viewport_->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(32, 16), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(47, 31), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(Pixel(31, 16), kBlack));
    EXPECT_TRUE(Near(Pixel(48, 32), kBlack));
    // Pre-transformed pixels are those of the render target; the viewport clips them.
    ASSERT_EQ(DrawQuad(30, 20, 40, 22, 0xFFFF0000), D3D_OK);
    // The quad starts at column 30, two columns left of the viewport, so its first visible column
    // is 32. If the viewport's offset were added to its coordinates, it would start at column 62.
    EXPECT_TRUE(Near(Pixel(32, 20), kRedPixel));
    EXPECT_TRUE(Near(Pixel(39, 21), kRedPixel));
    EXPECT_TRUE(Near(Pixel(31, 20), kBlack));
    // A transformed triangle fills clip space of the viewport only.
    ASSERT_EQ(device_->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    // One oversized triangle covers the whole clip square: its slanted edge passes through the
    // corner (1, -1). The viewport maps that square to columns 32 to 47 and rows 16 to 31, so
    // green must reach near both opposite corners and not spill past them.
    ColourVertex v[3] = {{-1, 1, 0.5f, kGreen}, {3, 1, 0.5f, kGreen}, {-1, -3, 0.5f, kGreen}};
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, kColourFvf, v, 3, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(33, 17), kGreenPixel));
    EXPECT_TRUE(Near(Pixel(46, 30), kGreenPixel));
    EXPECT_TRUE(Near(Pixel(49, 30), kBlack));
    EXPECT_TRUE(Near(Pixel(33, 14), kBlack));
}

// Frame time of the same textured, lit meshes drawn through the Direct3D stand-in and through
// plain OpenGL in the same process and context. Prints both frame times and
// "overhead ratio: R" (stand-in / plain GL).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d.h"
#include "platform/gl_api.h"
#include "platform/gfx_testing.h"
#include "platform/gl_context.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kMeshes = 200;
constexpr int kColumns = 6;  // quads across a mesh, two rows: 24 triangles per mesh
constexpr int kWarmUp = 20;
constexpr int kFrames = 200;

// Both paths read the same vertices and indices from here, so they get identical geometry. The
// indices form a plain triangle list.
struct Mesh {
    std::vector<D3DVERTEX> vertices;
    std::vector<WORD> indices;
    D3DMATRIX world;
};

D3DMATRIX Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Meshes on a grid in front of a camera at the origin looking along +z.
std::vector<Mesh> MakeMeshes() {
    std::vector<Mesh> meshes(kMeshes);
    for (int m = 0; m < kMeshes; ++m) {
        Mesh& mesh = meshes[m];
        // Three rows of seven points make 21 vertices per mesh. The mesh number shifts the phase
        // of the wave, so neighbouring meshes differ in shape.
        for (int row = 0; row <= 2; ++row)
            for (int col = 0; col <= kColumns; ++col) {
                float x = col / float(kColumns) - 0.5f;
                float y = row / 2.0f - 0.5f;
                float z = 0.2f * std::sin(3.0f * x + m);
                float nx = -0.6f * std::cos(3.0f * x + m);
                float len = std::sqrt(nx * nx + 1.0f);
                mesh.vertices.push_back({x, y, z, nx / len, 0, -1.0f / len, x + 0.5f, y + 0.5f});
            }
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < kColumns; ++col) {
                // a is a corner of the quad and b the one a row further on. For row 1, column 2, a
                // is 9 and b is 16, giving the triangles 9, 10, 16 and 10, 17, 16.
                WORD a = static_cast<WORD>(row * (kColumns + 1) + col);
                WORD b = static_cast<WORD>(a + kColumns + 1);
                for (WORD i : {a, WORD(a + 1), b, WORD(a + 1), WORD(b + 1), b}) mesh.indices.push_back(i);
            }
        mesh.world = Identity();
        // Twenty meshes to a line and ten lines: x runs from -8.5 to 8.6 and y from -4.0 to 4.1.
        // The meshes are 1 wide but 0.9 apart, so neighbours overlap and the depth test has work
        // to do.
        mesh.world._41 = (m % 20) * 0.9f - 8.5f;
        mesh.world._42 = (m / 20) * 0.9f - 4.0f;
        mesh.world._43 = 10.0f;
    }
    return meshes;
}

// Left-handed perspective for row vectors, with w taken from z. Depth is 0 at z = 1 and 1 at z =
// 100: q is 100/99, so z = 100 gives (100q - q) / 100 = 1. The 0.75 is 480/640, which keeps
// squares square.
D3DMATRIX Projection() {
    D3DMATRIX p;
    std::memset(&p, 0, sizeof p);
    const float zn = 1, zf = 100, q = zf / (zf - zn);
    p._11 = 0.75f;
    p._22 = 1.0f;
    p._33 = q;
    p._34 = 1;
    p._43 = -q * zn;
    return p;
}

// Average time of one frame over kFrames calls, after kWarmUp untimed ones. It serves both paths,
// as they draw in the same GL context.
template <typename F>
double MillisecondsPerFrame(F frame) {
    for (int i = 0; i < kWarmUp; ++i) frame();
    // Waits for the warm-up frames to finish, or their remaining work would be charged to the
    // timed ones.
    glFinish();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    // Commands may still be queued when the last call returns; the clock must not stop before they
    // are done.
    glFinish();
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kFrames;
}

// An empty descriptor with its size filled in, which DirectDraw checks before it reads the rest.
// The caller adds the fields and the flags that declare them.
DDSURFACEDESC2 Desc() {
    DDSURFACEDESC2 d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    return d;
}

bool Check(HRESULT hr, const char* what) {
    if (hr >= 0) return true;
    std::fprintf(stderr, "%s failed: 0x%08x\n", what, static_cast<unsigned>(hr));
    return false;
}

std::vector<uint8_t> TexturePixels() {
    std::vector<uint8_t> rgba(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        // Squares of 8 x 8 texels in two colours: texel 8 of row 0 gives 1 + 0 and is light, texel
        // 8 of row 8 gives 1 + 1 and is dark.
        bool light = ((i % 64) / 8 + (i / 64) / 8) % 2;
        rgba[i * 4 + 0] = light ? 230 : 90;
        rgba[i * 4 + 1] = light ? 200 : 60;
        rgba[i * 4 + 2] = 40;
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

}  // namespace

int main() {
    // The last argument 0 keeps a driver already chosen in the environment. This has to come
    // before anything starts SDL, which reads the variable then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::vector<Mesh> meshes = MakeMeshes();
    const std::vector<uint8_t> texels = TexturePixels();
    const D3DMATRIX view = Identity();
    const D3DMATRIX projection = Projection();

    // ---- The stand-in: DirectDraw surfaces, a HAL device, a light and a material. ----
    IDirectDraw* dd1 = nullptr;
    IDirectDraw4* dd = nullptr;
    // The chain stops at the first failure, so each call uses only interfaces that the calls
    // before it delivered.
    if (!Check(DirectDrawCreate(nullptr, &dd1, nullptr), "DirectDrawCreate") ||
        !Check(dd1->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd)), "IDirectDraw4") ||
        !Check(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), "SetCooperativeLevel"))
        return 1;
    DDSURFACEDESC2 d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = kWidth;
    d.dwHeight = kHeight;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    IDirectDrawSurface4* back = nullptr;
    if (!Check(dd->CreateSurface(&d, &back, nullptr), "back buffer")) return 1;
    // Width and height stay from the back buffer, so the z-buffer gets the same size.
    d.dwFlags |= DDSD_PIXELFORMAT;
    d.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    d.ddpfPixelFormat.dwZBufferBitDepth = 24;
    IDirectDrawSurface4* z = nullptr;
    // The z-buffer has to be attached before CreateDevice, which takes the depth buffer it finds
    // on the target.
    if (!Check(dd->CreateSurface(&d, &z, nullptr), "z-buffer") || !Check(back->AddAttachedSurface(z), "attach"))
        return 1;
    d = Desc();
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = 64;
    d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    d.ddpfPixelFormat.dwFlags = DDPF_RGB;
    d.ddpfPixelFormat.dwRGBBitCount = 32;
    d.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    d.ddpfPixelFormat.dwGBitMask = 0xFF00;
    d.ddpfPixelFormat.dwBBitMask = 0xFF;
    IDirectDrawSurface4* surface = nullptr;
    if (!Check(dd->CreateSurface(&d, &surface, nullptr), "texture")) return 1;
    DDSURFACEDESC2 lock = Desc();
    if (!Check(surface->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), "Lock")) return 1;
    for (int i = 0; i < 64 * 64; ++i) {
        // Repacks R, G, B, A bytes to the masks given above: the light texel 230, 200, 40 becomes
        // 0xFFE6C828.
        uint32_t argb = 0xFF000000u | (texels[i * 4] << 16) | (texels[i * 4 + 1] << 8) | texels[i * 4 + 2];
        // Rows are stepped by lPitch, since a surface may pad them beyond the 256 bytes that 64
        // texels take.
        std::memcpy(static_cast<uint8_t*>(lock.lpSurface) + (i / 64) * lock.lPitch + (i % 64) * 4, &argb, 4);
    }
    surface->Unlock(nullptr);
    IDirect3DTexture2* texture = nullptr;
    IDirect3D3* d3d = nullptr;
    IDirect3DDevice3* device = nullptr;
    IDirect3DViewport3* viewport = nullptr;
    IDirect3DLight* light = nullptr;
    IDirect3DMaterial3* material = nullptr;
    if (!Check(surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&texture)), "texture") ||
        !Check(dd->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)), "IDirect3D3") ||
        !Check(d3d->CreateDevice(IID_IDirect3DHALDevice, back, &device, nullptr), "CreateDevice") ||
        !Check(d3d->CreateViewport(&viewport, nullptr), "CreateViewport") ||
        !Check(device->AddViewport(viewport), "AddViewport") || !Check(d3d->CreateLight(&light, nullptr), "light") ||
        !Check(d3d->CreateMaterial(&material, nullptr), "material"))
        return 1;
    D3DVIEWPORT2 vp;
    std::memset(&vp, 0, sizeof vp);
    vp.dwSize = sizeof vp;
    vp.dwWidth = kWidth;
    vp.dwHeight = kHeight;
    // The clip volume runs from -1 to 1 across, from 1 at the top down to -1, and from 0 to 1 in
    // depth, which is what Projection() produces.
    vp.dvClipX = -1;
    vp.dvClipY = 1;
    vp.dvClipWidth = 2;
    vp.dvClipHeight = 2;
    vp.dvMaxZ = 1;
    viewport->SetViewport2(&vp);
    // Only a viewport already added to the device can be made current.
    device->SetCurrentViewport(viewport);
    D3DLIGHT2 l;
    std::memset(&l, 0, sizeof l);
    l.dwSize = sizeof l;
    l.dltType = D3DLIGHT_DIRECTIONAL;
    l.dcvColor = {1, 1, 1, 1};
    // The direction in which the light travels, of length 1: downwards and away from the camera.
    // The GL path needs the opposite vector.
    l.dvDirection = {0, -0.6f, 0.8f};
    l.dwFlags = D3DLIGHT_ACTIVE;
    light->SetLight(&l);
    viewport->AddLight(light);
    D3DMATERIAL m;
    std::memset(&m, 0, sizeof m);
    m.dwSize = sizeof m;
    m.diffuse = {0.8f, 0.8f, 0.8f, 1};
    m.ambient = {0.3f, 0.3f, 0.3f, 1};
    material->SetMaterial(&m);
    D3DMATERIALHANDLE handle = 0;
    material->GetHandle(device, &handle);
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    // 0x40 is 64 of 255, about 0.25, the ambient level of the GL path.
    device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x404040);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    device->SetTexture(0, texture);
    D3DMATRIX v = view, p = projection;
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &v);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &p);

    auto standIn = [&] {
        D3DRECT all = {0, 0, kWidth, kHeight};
        viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF203040, 1.0f, 0);
        device->BeginScene();
        for (const Mesh& mesh : meshes) {
            D3DMATRIX world = mesh.world;
            device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
            // D3DFVF_VERTEX means untransformed vertices with normals, so transforming and
            // lighting are part of the measured work. The casts are there because the parameters
            // are not const.
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, const_cast<D3DVERTEX*>(mesh.vertices.data()),
                                         static_cast<DWORD>(mesh.vertices.size()),
                                         const_cast<WORD*>(mesh.indices.data()),
                                         static_cast<DWORD>(mesh.indices.size()), D3DDP_WAIT);
        }
        device->EndScene();
    };

    // ---- Plain GL in the same context: its own framebuffer, texture, light and material. ----
    GLuint colour = 0, depth = 0, framebuffer = 0, glTexture = 0;
    auto plainSetUp = [&] {
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glGenTextures(1, &glTexture);
        // The second texture unit is switched off so that only the one texture modulates the lit
        // colour.
        glActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, glTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        // The same light and material values as on the Direct3D side; a change to one side must be
        // made on the other, or the images differ.
        const GLfloat ambient[4] = {0.25f, 0.25f, 0.25f, 1}, diffuse[4] = {0.8f, 0.8f, 0.8f, 1},
                      ambientMaterial[4] = {0.3f, 0.3f, 0.3f, 1}, white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambientMaterial);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Turns the picture upside down, because glReadPixels returns the bottom row first while
        // Direct3D counts from the top. Being in the projection, the flip leaves the lighting
        // alone.
        glScalef(1, -1, 1);
        // No transpose is needed: row-vector matrices stored by rows have the same memory layout
        // as GL's column-vector matrices stored by columns.
        glMultMatrixf(&projection._11);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&view._11);
        const GLfloat towards[4] = {0, 0.6f, -0.8f, 0};
        // GL transforms the position by the modelview matrix current at this call, so only the
        // view may be loaded here. The fourth component 0 makes it a direction, pointing towards
        // the light.
        glLightfv(GL_LIGHT0, GL_POSITION, towards);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glEnable(GL_LIGHT0);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
    };
    auto plain = [&] {
        glClearColor(0.125f, 0.1875f, 0.25f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const Mesh& mesh : meshes) {
            // The view is reloaded for each mesh, otherwise the world matrices would pile up.
            // Multiplying the world matrix in second applies it to the vertices first.
            glLoadMatrixf(&view._11);
            glMultMatrixf(&mesh.world._11);
            const D3DVERTEX* v0 = mesh.vertices.data();
            // The stride of a whole D3DVERTEX steps over the other fields, so the three pointers
            // share one interleaved array.
            glVertexPointer(3, GL_FLOAT, sizeof(D3DVERTEX), &v0->x);
            glNormalPointer(GL_FLOAT, sizeof(D3DVERTEX), &v0->nx);
            glTexCoordPointer(2, GL_FLOAT, sizeof(D3DVERTEX), &v0->tu);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_SHORT,
                           mesh.indices.data());
        }
    };

    // Alternate the two a few times and keep each one's best run.
    double standInMs = 1e9, plainMs = 1e9;
    for (int round = 0; round < 3; ++round) {
        standInMs = std::min(standInMs, MillisecondsPerFrame(standIn));
        plainSetUp();
        plainMs = std::min(plainMs, MillisecondsPerFrame(plain));
        // The setup makes new objects each round, so the old ones go here, outside the timed part.
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        GLuint textures[2] = {colour, glTexture};
        glDeleteTextures(2, textures);
        // Plain GL changed the context behind the stand-in's back.
        GlContext::Existing()->Disturb();
    }
    // Both paths must have drawn the same image for the comparison to mean anything.
    plainSetUp();
    plain();
    std::vector<uint8_t> plainImage(kWidth * kHeight * 4);
    // Has to be read before the framebuffer is deleted, since it reads from the one bound.
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, plainImage.data());
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &depth);
    GLuint textures[2] = {colour, glTexture};
    glDeleteTextures(2, textures);
    GlContext::Existing()->Disturb();
    standIn();
    int w = 0, h = 0;
    std::vector<uint8_t> standInImage;
    PlatformReadBackBuffer(&w, &h, &standInImage);
    // The largest difference in a single colour or alpha channel, 0 to 255. It is printed for the
    // reader to judge and does not affect the exit code.
    int largest = 0;
    for (size_t i = 0; i < plainImage.size() && i < standInImage.size(); ++i)
        largest = std::max(largest, std::abs(int(plainImage[i]) - int(standInImage[i])));
    std::printf("largest channel difference between the two images: %d\n", largest);

    // Two rows of quads with two triangles each make 4 per column: 200 * 6 * 4 = 4800.
    const int triangles = kMeshes * kColumns * 4;
    std::printf("triangles per frame: %d in %d draws\n", triangles, kMeshes);
    std::printf("stand-in frame time: %.3f ms\n", standInMs);
    std::printf("plain GL frame time: %.3f ms\n", plainMs);
    std::printf("overhead ratio: %.3f\n", standInMs / plainMs);

    // Released in the reverse order of creation, so each object goes before the one that made it.
    material->Release();
    light->Release();
    viewport->Release();
    device->Release();
    d3d->Release();
    texture->Release();
    surface->Release();
    z->Release();
    back->Release();
    dd->Release();
    dd1->Release();
    return 0;
}

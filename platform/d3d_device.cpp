/*
 * Implements the Direct3D device interface on top of OpenGL. Setter calls are checked and stored
 * in a shared state block, and nothing reaches the GL pipeline until a draw. The immediate,
 * indexed, strided and plain draw calls all funnel into DrawChecked, which needs a current
 * viewport with data and a bindable target, then hands the pipeline a context built from the
 * stored state, textures and lights. Viewports, textures, the render target and the parent object
 * are held by reference count. A viewport must be added before it can be made current, and Begin
 * must come before Vertex or Index and be closed by End.
 */
#include "platform/d3d_device.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d_direct3d.h"
#include "platform/d3d_light.h"
#include "platform/d3d_material.h"
#include "platform/d3d_viewport.h"
#include "platform/ddraw_layer_state.h"
#include "platform/ddraw_surface.h"
#include "platform/gl_context.h"

namespace {

// Both ends are inclusive. The enumerations checked with it start at 1, so a zero value is
// refused: for the cull mode, 1 to 3 pass while 0 and 4 fail.
bool InRange(DWORD value, DWORD low, DWORD high) { return value >= low && value <= high; }

// Values a render state accepts, for the states whose values name something.
bool ValidRenderValue(DWORD state, DWORD value) {
    switch (state) {
        case D3DRENDERSTATE_CULLMODE: return InRange(value, D3DCULL_NONE, D3DCULL_CCW);
        case D3DRENDERSTATE_SRCBLEND:
        case D3DRENDERSTATE_DESTBLEND: return InRange(value, D3DBLEND_ZERO, D3DBLEND_SRCALPHASAT);
        case D3DRENDERSTATE_ZFUNC:
        case D3DRENDERSTATE_ALPHAFUNC: return InRange(value, D3DCMP_NEVER, D3DCMP_ALWAYS);
        case D3DRENDERSTATE_TEXTUREADDRESS:
        case D3DRENDERSTATE_TEXTUREADDRESSU:
        case D3DRENDERSTATE_TEXTUREADDRESSV: return InRange(value, D3DTADDRESS_WRAP, D3DTADDRESS_BORDER);
        case D3DRENDERSTATE_TEXTUREMAG:
        case D3DRENDERSTATE_TEXTUREMIN: return InRange(value, D3DFILTER_NEAREST, D3DFILTER_LINEARMIPLINEAR);
        // States without a listed range take any value here; SetRenderState has already refused
        // unknown state numbers by the time this runs.
        default: return true;
    }
}

// The texture stage counterpart of ValidRenderValue. Operations above D3DTOP_BLENDCURRENTALPHA,
// such as D3DTOP_DOTPRODUCT3, are refused, and so are filters above linear, so an application
// learns of the refusal when it sets the state and not when it draws.
bool ValidStageValue(DWORD type, DWORD value) {
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_ALPHAOP: return InRange(value, D3DTOP_DISABLE, D3DTOP_BLENDCURRENTALPHA);
        case D3DTSS_ADDRESS:
        case D3DTSS_ADDRESSU:
        case D3DTSS_ADDRESSV: return InRange(value, D3DTADDRESS_WRAP, D3DTADDRESS_BORDER);
        case D3DTSS_MAGFILTER: return InRange(value, D3DTFG_POINT, D3DTFG_LINEAR);
        case D3DTSS_MINFILTER: return InRange(value, D3DTFN_POINT, D3DTFN_LINEAR);
        case D3DTSS_MIPFILTER: return InRange(value, D3DTFP_NONE, D3DTFP_LINEAR);
        default: return true;
    }
}

bool ValidPrimitive(D3DPRIMITIVETYPE type) { return InRange(type, D3DPT_POINTLIST, D3DPT_TRIANGLEFAN); }

// Computes a times b, treating each matrix as 16 consecutive floats from _11, row by row. Row 1,
// column 2 (counting from 0) is index 1 * 4 + 2 = 6, which is _23.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
    const float* x = &a._11;
    const float* y = &b._11;
    // The product is built in a local, so a caller may assign it over one of the operands, as
    // MultiplyTransform does.
    D3DMATRIX r;
    float* out = &r._11;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += x[row * 4 + k] * y[k * 4 + col];
            out[row * 4 + col] = sum;
        }
    return r;
}

// Returns a pointer into the state block itself, so writing through it changes the transform that
// later draws use. Any other transform type gives null, which the callers turn into
// DDERR_INVALIDPARAMS.
D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE type) {
    switch (type) {
        case D3DTRANSFORMSTATE_WORLD: return &state.world;
        case D3DTRANSFORMSTATE_VIEW: return &state.view;
        case D3DTRANSFORMSTATE_PROJECTION: return &state.projection;
        default: return nullptr;
    }
}

}  // namespace

HRESULT Direct3DDevice::Create(Direct3DObject* direct3D, DirectDrawSurface* target, Direct3DDevice** device) {
    // A device needs a GL context to draw with. On failure *device is left unwritten, so the
    // caller must go by the result code.
    if (!GlContext::Get()) return D3DERR_INITFAILED;
    *device = new Direct3DDevice(direct3D, target);
    return D3D_OK;
}

// Both pointers must be non-null, since they are dereferenced at once. The references taken here
// are given back in the destructor; the target's may pass to another surface through
// SetRenderTarget.
Direct3DDevice::Direct3DDevice(Direct3DObject* direct3D, DirectDrawSurface* target)
    : direct3D_(direct3D), target_(target) {
    direct3D_->AddRef();
    target_->AddRef();
}

Direct3DDevice::~Direct3DDevice() {
    for (Direct3DViewport* v : viewports_) {
        // A viewport can outlive the device if someone else holds a reference, so its back pointer
        // is cleared before the device's own reference is dropped.
        v->SetDevice(nullptr);
        v->Release();
    }
    // Stages with no texture bound hold null.
    for (DirectDrawSurface* t : textures_)
        if (t) t->Release();
    target_->Release();
    direct3D_->Release();
}

HRESULT Direct3DDevice::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // One object answers for both interfaces, and any other id leaves *ppv null.
    if (riid != IID_IUnknown && riid != IID_IDirect3DDevice3) return E_NOINTERFACE;
    *ppv = static_cast<IDirect3DDevice3*>(this);
    AddRef();
    return S_OK;
}

ULONG Direct3DDevice::AddRef() { return ++refs_; }

ULONG Direct3DDevice::Release() {
    // The count is copied to a local because refs_ can't be read once the object has deleted
    // itself.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3DDevice::GetCaps(LPD3DDEVICEDESC hal, LPD3DDEVICEDESC hel) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // At least one description must be asked for, and each one given must have its dwSize filled
    // in by the caller. Both are checked before either is written, so a bad second structure
    // leaves the first untouched.
    if ((!hal && !hel) || (hal && hal->dwSize != sizeof(D3DDEVICEDESC)) ||
        (hel && hel->dwSize != sizeof(D3DDEVICEDESC)))
        return DDERR_INVALIDPARAMS;
    if (hal) *hal = Direct3DObject::DrawingDeviceDesc();
    if (hel) {
        // No software device is described: everything but the size is zero.
        std::memset(hel, 0, sizeof *hel);
        hel->dwSize = sizeof *hel;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice::GetStats(LPD3DSTATS stats) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!stats || stats->dwSize != sizeof(D3DSTATS)) return DDERR_INVALIDPARAMS;
    const GlPipeline::Stats& s = pipeline_.Counts();
    stats->dwTrianglesDrawn = s.triangles;
    stats->dwLinesDrawn = s.lines;
    stats->dwPointsDrawn = s.points;
    // The pipeline's counts have no figure for spans, so this one is reported as zero.
    stats->dwSpansDrawn = 0;
    stats->dwVerticesProcessed = s.vertices;
    return D3D_OK;
}

bool Direct3DDevice::InViewports(Direct3DViewport* viewport) const {
    return std::find(viewports_.begin(), viewports_.end(), viewport) != viewports_.end();
}

HRESULT Direct3DDevice::AddViewport(IDirect3DViewport3* viewport) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    Direct3DViewport* v = dynamic_cast<Direct3DViewport*>(viewport);
    // The cast yields null both for a null pointer and for an object of another class. A viewport
    // that already has a device is refused, even if it is this one, which keeps viewports_ free of
    // duplicates.
    if (!v || v->Device()) return DDERR_INVALIDPARAMS;
    // This reference belongs to the list and is released by DeleteViewport or the destructor.
    v->AddRef();
    v->SetDevice(this);
    viewports_.push_back(v);
    return D3D_OK;
}

HRESULT Direct3DDevice::DeleteViewport(IDirect3DViewport3* viewport) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    Direct3DViewport* v = dynamic_cast<Direct3DViewport*>(viewport);
    if (!v || !InViewports(v)) return DDERR_INVALIDPARAMS;
    // Erasing one entry is enough, because AddViewport never lets a viewport in twice.
    viewports_.erase(std::find(viewports_.begin(), viewports_.end(), v));
    // current_ holds no reference of its own and relies on the one kept by the list, so it has to
    // be cleared when the viewport leaves.
    if (current_ == v) current_ = nullptr;
    v->SetDevice(nullptr);
    // Comes last because it may destroy the viewport.
    v->Release();
    return D3D_OK;
}

// Walks the list in the order the viewports were added. The reference viewport matters only for
// D3DNEXT_NEXT, and the one returned carries a new reference that the caller must release.
HRESULT Direct3DDevice::NextViewport(IDirect3DViewport3* reference, IDirect3DViewport3** viewport, DWORD flags) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    Direct3DViewport* found = nullptr;
    if (flags == D3DNEXT_HEAD) {
        found = viewports_.empty() ? nullptr : viewports_.front();
    } else if (flags == D3DNEXT_TAIL) {
        found = viewports_.empty() ? nullptr : viewports_.back();
    } else if (flags == D3DNEXT_NEXT) {
        auto it = std::find(viewports_.begin(), viewports_.end(), dynamic_cast<Direct3DViewport*>(reference));
        if (!reference || it == viewports_.end()) return DDERR_INVALIDPARAMS;
        // Stepping past the last entry leaves found null, so the end of a walk is reported as
        // D3DERR_NOVIEWPORTS, the same as an empty list.
        if (++it != viewports_.end()) found = *it;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    if (!found) return D3DERR_NOVIEWPORTS;
    found->AddRef();
    *viewport = found;
    return D3D_OK;
}

HRESULT Direct3DDevice::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!callback) return DDERR_INVALIDPARAMS;
    for (const DDPIXELFORMAT& f : GfxLayerState::Profile().textureFormats) {
        // The callback gets a pointer it can write through, so it is given a copy and the shared
        // profile keeps its own entry intact.
        DDPIXELFORMAT copy = f;
        if (callback(&copy, context) == D3DENUMRET_CANCEL) break;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice::BeginScene() {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // Scenes don't nest: a second BeginScene fails until EndScene has cleared the flag.
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Direct3DDevice::EndScene() {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetDirect3D(IDirect3D3** direct3D) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!direct3D) return DDERR_INVALIDPARAMS;
    direct3D_->AddRef();
    *direct3D = direct3D_;
    return D3D_OK;
}

HRESULT Direct3DDevice::SetCurrentViewport(IDirect3DViewport3* viewport) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    Direct3DViewport* v = dynamic_cast<Direct3DViewport*>(viewport);
    // Only a viewport in this device's list is accepted, since that list's reference is what keeps
    // current_ alive.
    if (!v || !InViewports(v)) return DDERR_INVALIDPARAMS;
    current_ = v;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetCurrentViewport(IDirect3DViewport3** viewport) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!viewport) return DDERR_INVALIDPARAMS;
    *viewport = current_;
    // The caller's pointer has already been set to null at this point, so it is defined even
    // though the call fails.
    if (!current_) return D3DERR_NOCURRENTVIEWPORT;
    current_->AddRef();
    return D3D_OK;
}

HRESULT Direct3DDevice::SetRenderTarget(IDirectDrawSurface4* surface, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    DirectDrawSurface* s = dynamic_cast<DirectDrawSurface*>(surface);
    if (!s) return DDERR_INVALIDPARAMS;
    if (!s->CanRender()) return DDERR_INVALIDCAPS;
    // The new surface is referenced before the old one is released. If both are the same surface,
    // the other order could drop its last reference and destroy it.
    s->AddRef();
    target_->Release();
    target_ = s;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetRenderTarget(IDirectDrawSurface4** surface) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!surface) return DDERR_INVALIDPARAMS;
    target_->AddRef();
    *surface = target_;
    return D3D_OK;
}

// Opens a vertex sequence. Every check comes before the first member is changed, so a failed Begin
// leaves no sequence open and keeps the earlier data.
HRESULT Direct3DDevice::Begin(D3DPRIMITIVETYPE type, DWORD fvf, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (inBegin_) return D3DERR_INBEGIN;
    GlVertexLayout layout;
    if (!GlVertexLayout::FromFvf(fvf, &layout)) return D3DERR_INVALIDVERTEXTYPE;
    if (!ValidPrimitive(type)) return D3DERR_INVALIDPRIMITIVETYPE;
    inBegin_ = true;
    beginIndexed_ = false;
    beginType_ = type;
    beginFvf_ = fvf;
    // Vertex has no size argument, so the stride worked out from the vertex format is kept to tell
    // it how many bytes to copy.
    beginStride_ = layout.stride;
    collected_.clear();
    return D3D_OK;
}

HRESULT Direct3DDevice::BeginIndexed(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD flags) {
    // A null array is accepted only with a count of zero; Index then refuses every value.
    if (!vertices && count) return DDERR_INVALIDPARAMS;
    HRESULT hr = Begin(type, fvf, flags);
    if (FAILED(hr)) return hr;
    // Must follow Begin, which resets this flag to false.
    beginIndexed_ = true;
    // Only the pointer is kept. The caller's array has to stay valid and unmoved until End draws
    // from it.
    beginVertices_ = static_cast<const uint8_t*>(vertices);
    beginVertexCount_ = count;
    collectedIndices_.clear();
    return D3D_OK;
}

HRESULT Direct3DDevice::Vertex(LPVOID vertex) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!inBegin_) return D3DERR_NOTINBEGIN;
    if (!vertex || beginIndexed_) return DDERR_INVALIDPARAMS;
    const uint8_t* p = static_cast<const uint8_t*>(vertex);
    // The vertex is copied, unlike the array given to BeginIndexed, so the caller may reuse its
    // buffer straight away.
    collected_.insert(collected_.end(), p, p + beginStride_);
    return D3D_OK;
}

HRESULT Direct3DDevice::Index(WORD index) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!inBegin_) return D3DERR_NOTINBEGIN;
    // Checking here keeps stored indices inside the vertex array, as DrawChecked does no bounds
    // check of its own. With 4 vertices, 3 is accepted and 4 refused.
    if (!beginIndexed_ || index >= beginVertexCount_) return DDERR_INVALIDPARAMS;
    collectedIndices_.push_back(index);
    return D3D_OK;
}

HRESULT Direct3DDevice::End(DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!inBegin_) return D3DERR_NOTINBEGIN;
    // Cleared before drawing, so a draw that fails still closes the sequence and a new Begin can
    // follow.
    inBegin_ = false;
    if (beginIndexed_)
        return DrawChecked(beginType_, beginFvf_, beginVertices_, beginVertexCount_, collectedIndices_.data(),
                           static_cast<DWORD>(collectedIndices_.size()));
    // Vertex appends whole strides, so the division is exact: three vertices of 32 bytes give 96 /
    // 32 = 3.
    return DrawChecked(beginType_, beginFvf_, collected_.data(), static_cast<DWORD>(collected_.size() / beginStride_),
                       nullptr, 0);
}

HRESULT Direct3DDevice::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // The state number is used as an array index, so it has to be validated before the read.
    if (!value || !DeviceState::ValidRenderState(state)) return DDERR_INVALIDPARAMS;
    *value = state_.render[state];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!DeviceState::ValidRenderState(state) || !ValidRenderValue(state, value)) return DDERR_INVALIDPARAMS;
    state_.render[state] = value;
    // The older render states act on stage 0.
    DWORD* stage0 = state_.stage[0];
    switch (state) {
        case D3DRENDERSTATE_TEXTUREADDRESS:
            // The combined address mode overwrites both separate ones, here and in stage 0, so
            // that reading any of them afterwards gives the same value.
            state_.render[D3DRENDERSTATE_TEXTUREADDRESSU] = state_.render[D3DRENDERSTATE_TEXTUREADDRESSV] = value;
            stage0[D3DTSS_ADDRESS] = stage0[D3DTSS_ADDRESSU] = stage0[D3DTSS_ADDRESSV] = value;
            break;
        case D3DRENDERSTATE_TEXTUREADDRESSU: stage0[D3DTSS_ADDRESSU] = stage0[D3DTSS_ADDRESS] = value; break;
        case D3DRENDERSTATE_TEXTUREADDRESSV: stage0[D3DTSS_ADDRESSV] = value; break;
        case D3DRENDERSTATE_TEXTUREMAG:
            // Stage filters have their own enumeration, so the value is translated, not copied:
            // D3DFILTER_NEAREST becomes D3DTFG_POINT and the other accepted values become
            // D3DTFG_LINEAR.
            stage0[D3DTSS_MAGFILTER] = value == D3DFILTER_NEAREST ? D3DTFG_POINT : D3DTFG_LINEAR;
            break;
        case D3DRENDERSTATE_TEXTUREMIN: {
            const bool linear = value == D3DFILTER_LINEAR || value == D3DFILTER_LINEARMIPNEAREST ||
                                value == D3DFILTER_LINEARMIPLINEAR;
            stage0[D3DTSS_MINFILTER] = linear ? D3DTFN_LINEAR : D3DTFN_POINT;
            if (value == D3DFILTER_MIPNEAREST || value == D3DFILTER_LINEARMIPNEAREST)
                stage0[D3DTSS_MIPFILTER] = D3DTFP_POINT;
            if (value == D3DFILTER_MIPLINEAR || value == D3DFILTER_LINEARMIPLINEAR)
                stage0[D3DTSS_MIPFILTER] = D3DTFP_LINEAR;
            break;
        }
        default: break;
    }
    return D3D_OK;
}

HRESULT Direct3DDevice::GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!value || !DeviceState::ValidLightState(state)) return DDERR_INVALIDPARAMS;
    *value = state_.light[state];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetLightState(D3DLIGHTSTATETYPE state, DWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!DeviceState::ValidLightState(state)) return DDERR_INVALIDPARAMS;
    // A material handle must resolve to a material when it is set. Zero skips the lookup, so an
    // application can unset the material.
    if (state == D3DLIGHTSTATE_MATERIAL && value != 0 && !Direct3DMaterial::FromHandle(value))
        return DDERR_INVALIDPARAMS;
    state_.light[state] = value;
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    D3DMATRIX* slot = TransformSlot(state_, state);
    if (!slot || !matrix) return DDERR_INVALIDPARAMS;
    *slot = *matrix;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    D3DMATRIX* slot = TransformSlot(state_, state);
    if (!slot || !matrix) return DDERR_INVALIDPARAMS;
    *matrix = *slot;
    return D3D_OK;
}

// Replaces the stored transform with the given matrix times the stored one. If the stored matrix
// moves x by 5 and the given one doubles it, a point at x = 1 goes to 2 and then to 7.
HRESULT Direct3DDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    D3DMATRIX* slot = TransformSlot(state_, state);
    if (!slot || !matrix) return DDERR_INVALIDPARAMS;
    // Row vectors: the given matrix applies first.
    *slot = Multiply(*matrix, *slot);
    return D3D_OK;
}

// The common end of the draw calls. Callers have already checked for a lost surface, for null
// arrays and for indices out of range; this checks what depends on the device and the vertex
// format. A null indices pointer means the vertices are drawn in their given order.
HRESULT Direct3DDevice::DrawChecked(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count,
                                    const WORD* indices, DWORD indexCount) {
    GlVertexLayout layout;
    if (!GlVertexLayout::FromFvf(fvf, &layout)) return D3DERR_INVALIDVERTEXTYPE;
    if (!ValidPrimitive(type)) return D3DERR_INVALIDPRIMITIVETYPE;
    // Placed after the format and type checks, so an empty draw with a bad format still fails, but
    // before the viewport checks, so an otherwise valid empty draw succeeds with no viewport set.
    if (count == 0 || (indices && indexCount == 0)) return D3D_OK;
    if (!current_) return D3DERR_NOCURRENTVIEWPORT;
    if (!current_->HasData()) return D3DERR_VIEWPORTDATANOTSET;
    if (!target_->BindTarget()) return DDERR_GENERIC;
    GlDrawContext context;
    // The context only borrows: the state, textures and lights are passed as plain pointers with
    // no references taken, and it lives no longer than this call.
    context.state = &state_;
    for (int s = 0; s < D3DTEXTURESTAGES; ++s) context.textures[s] = textures_[s];
    context.viewport = current_->Data();
    context.targetHasDepth = target_->HasDepth();
    context.lights = &current_->Lights();
    // One number stands for both the viewport's version and the lights' version. With 4 and 7 it
    // is 11, and a step up in either makes it 12.
    context.lightsVersion = current_->Version() + Direct3DLight::Version();
    pipeline_.Draw(context, type, layout, vertices, count, indices, indexCount);
    target_->MarkRendered();
    return D3D_OK;
}

HRESULT Direct3DDevice::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    // A plain draw is refused while a Begin sequence is open.
    if (inBegin_) return D3DERR_INBEGIN;
    if (!vertices && count) return DDERR_INVALIDPARAMS;
    return DrawChecked(type, fvf, vertices, count, nullptr, 0);
}

HRESULT Direct3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count,
                                             LPWORD indices, DWORD indexCount, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (inBegin_) return D3DERR_INBEGIN;
    if ((!vertices && count) || (!indices && indexCount)) return DDERR_INVALIDPARAMS;
    // Passing a count of zero makes DrawChecked validate the format and type and then draw
    // nothing. It also keeps max_element below from being dereferenced on an empty range.
    if (count == 0 || indexCount == 0) return DrawChecked(type, fvf, vertices, 0, nullptr, 0);
    // An index past the vertices would read outside the caller's array.
    if (*std::max_element(indices, indices + indexCount) >= count) return DDERR_INVALIDPARAMS;
    return DrawChecked(type, fvf, vertices, count, indices, indexCount);
}

HRESULT Direct3DDevice::SetClipStatus(LPD3DCLIPSTATUS status) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!status) return DDERR_INVALIDPARAMS;
    clipStatus_ = *status;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetClipStatus(LPD3DCLIPSTATUS status) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!status) return DDERR_INVALIDPARAMS;
    *status = clipStatus_;
    return D3D_OK;
}

// Gathers separate vertex arrays into one interleaved buffer laid out as the format describes, so
// the strided draws can reuse the ordinary ones. The output is changed only after the checks pass.
HRESULT Direct3DDevice::Strided(DWORD fvf, const D3DDRAWPRIMITIVESTRIDEDDATA* data, DWORD count,
                                std::vector<uint8_t>* out) {
    GlVertexLayout layout;
    if (!GlVertexLayout::FromFvf(fvf, &layout)) return D3DERR_INVALIDVERTEXTYPE;
    if (!data) return DDERR_INVALIDPARAMS;
    struct Part {
        const D3DDP_PTRSTRIDE* from;
        int offset;
        DWORD size;
    };
    // Position sits at offset 0 and takes four floats when already transformed, three otherwise. A
    // negative offset in the layout marks an element the format lacks, and its array is then never
    // looked at.
    std::vector<Part> parts = {{&data->position, 0, layout.pretransformed ? 16u : 12u}};
    if (layout.normal >= 0) parts.push_back({&data->normal, layout.normal, 12});
    if (layout.diffuse >= 0) parts.push_back({&data->diffuse, layout.diffuse, 4});
    if (layout.specular >= 0) parts.push_back({&data->specular, layout.specular, 4});
    for (int t = 0; t < layout.texCount; ++t) parts.push_back({&data->textureCoords[t], layout.tex[t], 8});
    // An array the format calls for must be present, even when the count is zero.
    for (const Part& p : parts)
        if (!p.from->lpvData) return DDERR_INVALIDPARAMS;
    // Sized in size_t so that a large count doesn't wrap in 32 bits. Bytes that no part covers
    // stay zero.
    out->assign(static_cast<size_t>(layout.stride) * count, 0);
    for (DWORD i = 0; i < count; ++i)
        for (const Part& p : parts)
            std::memcpy(out->data() + static_cast<size_t>(i) * layout.stride + p.offset,
                        static_cast<const uint8_t*>(p.from->lpvData) + static_cast<size_t>(i) * p.from->dwStride,
                        p.size);
    return D3D_OK;
}

HRESULT Direct3DDevice::DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf, LPD3DDRAWPRIMITIVESTRIDEDDATA data,
                                             DWORD count, DWORD flags) {
    // The buffer lives only until this call returns, which is long enough because the draw below
    // is made before then. With a count of zero its pointer may be null, which DrawPrimitive
    // accepts.
    std::vector<uint8_t> vertices;
    HRESULT hr = Strided(fvf, data, count, &vertices);
    if (FAILED(hr)) return hr;
    return DrawPrimitive(type, fvf, vertices.data(), count, flags);
}

HRESULT Direct3DDevice::DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD fvf,
                                                    LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD count, LPWORD indices,
                                                    DWORD indexCount, DWORD flags) {
    std::vector<uint8_t> vertices;
    HRESULT hr = Strided(fvf, data, count, &vertices);
    if (FAILED(hr)) return hr;
    // The indices need no rearranging, because Strided keeps the vertices in their order; their
    // range is checked by the call below.
    return DrawIndexedPrimitive(type, fvf, vertices.data(), count, indices, indexCount, flags);
}

// No vertex buffer can be created (CreateVertexBuffer fails), so none can be drawn.
HRESULT Direct3DDevice::DrawPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer* buffer, DWORD, DWORD, DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    return buffer ? DDERR_UNSUPPORTED : DDERR_INVALIDPARAMS;
}

HRESULT Direct3DDevice::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer* buffer, LPWORD, DWORD,
                                               DWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    return buffer ? DDERR_UNSUPPORTED : DDERR_INVALIDPARAMS;
}

HRESULT Direct3DDevice::ComputeSphereVisibility(LPD3DVECTOR, LPD3DVALUE, DWORD, DWORD, LPDWORD) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    return DDERR_UNSUPPORTED;
}

HRESULT Direct3DDevice::GetTexture(DWORD stage, IDirect3DTexture2** texture) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!texture || stage >= D3DTEXTURESTAGES) return DDERR_INVALIDPARAMS;
    *texture = textures_[stage];
    // The caller receives its own reference. An empty stage is a success that returns null.
    if (textures_[stage]) textures_[stage]->AddRef();
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTexture(DWORD stage, IDirect3DTexture2* texture) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (stage >= D3DTEXTURESTAGES) return DDERR_INVALIDPARAMS;
    DirectDrawSurface* surface = nullptr;
    // A null texture is valid and unbinds the stage.
    if (texture) {
        surface = dynamic_cast<DirectDrawSurface*>(texture);
        if (!surface) return DDERR_INVALIDPARAMS;
        // Taken before the old texture is released, so binding the same texture again can't
        // destroy it in between.
        surface->AddRef();
    }
    if (textures_[stage]) textures_[stage]->Release();
    textures_[stage] = surface;
    return D3D_OK;
}

HRESULT Direct3DDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!value || stage >= D3DTEXTURESTAGES || !DeviceState::ValidStageState(type)) return DDERR_INVALIDPARAMS;
    *value = state_.stage[stage][type];
    return D3D_OK;
}

HRESULT Direct3DDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (stage >= D3DTEXTURESTAGES || !DeviceState::ValidStageState(type) || !ValidStageValue(type, value))
        return DDERR_INVALIDPARAMS;
    DWORD* st = state_.stage[stage];
    st[type] = value;
    // D3DTSS_ADDRESS stands for both directions when set, and follows U afterwards. Setting it to
    // wrap and then D3DTSS_ADDRESSV to clamp leaves U and ADDRESS at wrap and V at clamp.
    if (type == D3DTSS_ADDRESS) st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = value;
    if (type == D3DTSS_ADDRESSU) st[D3DTSS_ADDRESS] = value;
    // The older address render states describe stage 0, so they are refreshed from it here; the
    // other stages have no such counterpart.
    if (stage == 0 && (type == D3DTSS_ADDRESS || type == D3DTSS_ADDRESSU || type == D3DTSS_ADDRESSV)) {
        state_.render[D3DRENDERSTATE_TEXTUREADDRESS] = st[D3DTSS_ADDRESSU];
        state_.render[D3DRENDERSTATE_TEXTUREADDRESSU] = st[D3DTSS_ADDRESSU];
        state_.render[D3DRENDERSTATE_TEXTUREADDRESSV] = st[D3DTSS_ADDRESSV];
    }
    return D3D_OK;
}

// Reports a single pass whatever stage states are set.
HRESULT Direct3DDevice::ValidateDevice(LPDWORD passes) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (!passes) return DDERR_INVALIDPARAMS;
    *passes = 1;
    return D3D_OK;
}

// Clears the parts of the rectangles that lie inside both the given viewport and the render
// target. The viewport is passed in and need not be the current one; rects must hold count
// entries.
HRESULT Direct3DDevice::ClearViewport(const Direct3DViewport& viewport, DWORD count, const D3DRECT* rects,
                                      DWORD flags, D3DCOLOR colour, D3DVALUE z, DWORD stencil) {
    if (GFX_LOST()) return DDERR_SURFACELOST;
    if (count == 0 || flags == 0) return D3D_OK;
    if (!viewport.HasData()) return D3DERR_VIEWPORTDATANOTSET;
    if (!target_->BindTarget()) return DDERR_GENERIC;
    GlContext::Existing()->Disturb();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        bits |= GL_COLOR_BUFFER_BIT;
        // glClear obeys the write masks, so a mask left closed by an earlier draw would hold back
        // the clear. The depth and stencil masks are opened below for the same reason.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(RGBA_GETRED(colour) / 255.0f, RGBA_GETGREEN(colour) / 255.0f, RGBA_GETBLUE(colour) / 255.0f,
                     RGBA_GETALPHA(colour) / 255.0f);
    }
    // A depth or stencil request on a target without depth is dropped, and the rest of the clear
    // still goes ahead.
    if (target_->HasDepth() && (flags & D3DCLEAR_ZBUFFER)) {
        bits |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(z);
    }
    if (target_->HasDepth() && (flags & D3DCLEAR_STENCIL)) {
        bits |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFFu);
        glClearStencil(static_cast<GLint>(stencil));
    }
    const D3DVIEWPORT2& v = viewport.Data();
    const LONG vx1 = static_cast<LONG>(v.dwX);
    const LONG vy1 = static_cast<LONG>(v.dwY);
    // The right and bottom edges are exclusive and stop at the target. A viewport at x = 100 with
    // width 200 on a target 256 wide ends at 256, not 300.
    const LONG vx2 = std::min<LONG>(vx1 + static_cast<LONG>(v.dwWidth), target_->Width());
    const LONG vy2 = std::min<LONG>(vy1 + static_cast<LONG>(v.dwHeight), target_->Height());
    // glClear ignores the GL viewport but is limited by the scissor box, so the scissor is what
    // confines each clear.
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const LONG x1 = std::max(rects[i].x1, vx1);
        const LONG y1 = std::max(rects[i].y1, vy1);
        const LONG x2 = std::min(rects[i].x2, vx2);
        const LONG y2 = std::min(rects[i].y2, vy2);
        // A rectangle wholly outside the viewport comes out empty or inverted. It is skipped,
        // since glScissor rejects a negative size and would leave the previous box in force.
        if (x1 >= x2 || y1 >= y2) continue;
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(bits);
    }
    // Switched off again so that the last rectangle doesn't clip later drawing.
    glDisable(GL_SCISSOR_TEST);
    target_->MarkRendered();
    return D3D_OK;
}

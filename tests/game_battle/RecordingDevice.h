// A Direct3D device that draws nothing: it keeps every state set on it, answers gets from them, and
// records the draws with the world matrix, the stage-0 texture, the first vertex colour in force and
// a copy of the vertices; indexed draws also keep the stage states and the stage-1 texture.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/d3d.h"

// Lets a test run drawing code without a graphics card and then inspect what it asked for. The Set
// calls write into maps and the Get calls read those maps back; DrawPrimitive and
// DrawIndexedPrimitive both go through Record, which copies the states in force and the vertices
// into `draws`. Since each entry holds copies, a state changed after a draw leaves the earlier
// entries as they were. The stubs that return S_OK do nothing else: they leave their out arguments
// unwritten and record nothing, so a draw made through a vertex buffer or strided data does not
// show up in `draws`.
class RecordingDevice : public IDirect3DDevice3 {
public:
    struct Draw {
        D3DPRIMITIVETYPE type;
        DWORD fvf;
        DWORD count;
        D3DMATRIX world;
        IDirect3DTexture2* texture;
        // Stays 0 for a draw in another vertex format and for indexed draws, so 0 does not prove a
        // black vertex.
        DWORD firstColour;  // for vertices of position, colour and one texture coordinate
        // Holds just the states that had been set by the time of the draw; Lookup reads an absent
        // one as 0.
        std::map<int, DWORD> renderStates;
        // This and the next three fields keep their defaults for a draw made through
        // DrawPrimitive.
        bool indexed = false;
        DWORD indexCount = 0;
        IDirect3DTexture2* texture1 = nullptr;
        std::map<std::pair<DWORD, int>, DWORD> stageStates{};
        std::vector<uint8_t> vertexBytes{};  // count vertices of the format's size, as drawn

        // Vertex i as a struct of the drawn format.
        template <class Vertex>
        const Vertex& At(DWORD i) const { return reinterpret_cast<const Vertex*>(vertexBytes.data())[i]; }
    };

    // The bytes of one vertex of a flexible format made of the parts the game uses.
    static DWORD VertexSize(DWORD fvf) {
        // A transformed position is four floats, 16 bytes; an untransformed one is three, 12
        // bytes.
        DWORD size = (fvf & D3DFVF_XYZRHW) == D3DFVF_XYZRHW ? 16 : (fvf & D3DFVF_XYZ) ? 12 : 0;
        if (fvf & D3DFVF_NORMAL) size += 12;
        if (fvf & D3DFVF_DIFFUSE) size += 4;
        if (fvf & D3DFVF_SPECULAR) size += 4;
        // Each texture coordinate pair is two floats. Position, diffuse colour and one pair give
        // 12 + 4 + 8 = 24 bytes.
        return size + 8 * ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    }

    HRESULT QueryInterface(REFIID, void**) override { return E_FAIL; }
    // The count is fixed and Release deletes nothing, so whoever declares the device owns it and
    // it may be a plain local or member.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }

    HRESULT GetRenderState(D3DRENDERSTATETYPE s, LPDWORD v) override {
        *v = Lookup(renderStates, static_cast<int>(s));
        return S_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override {
        renderStates[s] = v;
        return S_OK;
    }
    HRESULT GetLightState(D3DLIGHTSTATETYPE s, LPDWORD v) override {
        *v = Lookup(lightStates, static_cast<int>(s));
        return S_OK;
    }
    HRESULT SetLightState(D3DLIGHTSTATETYPE s, DWORD v) override {
        lightStates[s] = v;
        return S_OK;
    }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, LPD3DMATRIX m) override {
        transforms[s] = *m;
        // Counts every call, even one that sets the same matrix again, so a test can tell how
        // often transforms were sent.
        ++transformSets;
        return S_OK;
    }
    // A transform never set comes back value-initialised, and the read itself adds it to the map.
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE s, LPD3DMATRIX m) override {
        *m = transforms[s];
        return S_OK;
    }
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, DWORD) override {
        Draw& d = Record(type, fvf, vertices, count);
        // In this format the colour follows three position floats, so it is DWORD 3 of the first
        // vertex. The read happens whatever the count, so the caller must pass at least one
        // vertex.
        if (fvf == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1)) d.firstColour = static_cast<const DWORD*>(vertices)[3];
        return S_OK;
    }
    HRESULT GetTexture(DWORD stage, IDirect3DTexture2** t) override {
        *t = textures[stage];
        return S_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DTexture2* t) override {
        textures[stage] = t;
        return S_OK;
    }
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE s, LPDWORD v) override {
        *v = Lookup(stageStates, std::pair<DWORD, int>(stage, s));
        return S_OK;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE s, DWORD v) override {
        stageStates[{stage, s}] = v;
        return S_OK;
    }

    HRESULT GetCaps(LPD3DDEVICEDESC, LPD3DDEVICEDESC) override { return S_OK; }
    HRESULT GetStats(LPD3DSTATS) override { return S_OK; }
    HRESULT AddViewport(IDirect3DViewport3*) override { return S_OK; }
    HRESULT DeleteViewport(IDirect3DViewport3*) override { return S_OK; }
    HRESULT NextViewport(IDirect3DViewport3*, IDirect3DViewport3**, DWORD) override { return S_OK; }
    HRESULT EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK, LPVOID) override { return S_OK; }
    HRESULT BeginScene() override { return S_OK; }
    HRESULT EndScene() override { return S_OK; }
    HRESULT GetDirect3D(IDirect3D3**) override { return S_OK; }
    HRESULT SetCurrentViewport(IDirect3DViewport3*) override { return S_OK; }
    HRESULT GetCurrentViewport(IDirect3DViewport3**) override { return S_OK; }
    HRESULT SetRenderTarget(IDirectDrawSurface4*, DWORD) override { return S_OK; }
    HRESULT GetRenderTarget(IDirectDrawSurface4**) override { return S_OK; }
    HRESULT Begin(D3DPRIMITIVETYPE, DWORD, DWORD) override { return S_OK; }
    HRESULT BeginIndexed(D3DPRIMITIVETYPE, DWORD, LPVOID, DWORD, DWORD) override { return S_OK; }
    HRESULT Vertex(LPVOID) override { return S_OK; }
    HRESULT Index(WORD) override { return S_OK; }
    HRESULT End(DWORD) override { return S_OK; }
    HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE, LPD3DMATRIX) override { return S_OK; }
    // The index values are not kept, just how many there were. A test can check the vertices
    // handed over but not which triangles they formed.
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count, LPWORD, DWORD indexCount,
                                 DWORD) override {
        Draw& d = Record(type, fvf, vertices, count);
        d.indexed = true;
        d.indexCount = indexCount;
        d.texture1 = textures[1];
        d.stageStates = stageStates;
        return S_OK;
    }
    HRESULT SetClipStatus(LPD3DCLIPSTATUS) override { return S_OK; }
    HRESULT GetClipStatus(LPD3DCLIPSTATUS) override { return S_OK; }
    HRESULT DrawPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, DWORD) override { return S_OK; }
    HRESULT DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE, DWORD, LPD3DDRAWPRIMITIVESTRIDEDDATA, DWORD, LPWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer*, DWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE, IDirect3DVertexBuffer*, LPWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT ComputeSphereVisibility(LPD3DVECTOR, LPD3DVALUE, DWORD, DWORD, LPDWORD) override { return S_OK; }
    HRESULT ValidateDevice(LPDWORD) override { return S_OK; }

    // A draw with the states in force and a copy of its vertices, kept in `draws`.
    Draw& Record(D3DPRIMITIVETYPE type, DWORD fvf, LPVOID vertices, DWORD count) {
        Draw d{};
        d.type = type;
        d.fvf = fvf;
        d.count = count;
        d.world = transforms[D3DTRANSFORMSTATE_WORLD];
        d.texture = textures[0];
        d.renderStates = renderStates;
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        // Copies the bytes because the caller may reuse its buffer after the draw. The length
        // rests on VertexSize knowing every part of the format: 4 vertices of 24 bytes copy 96.
        // The count is widened first so that the product is not cut to 32 bits.
        d.vertexBytes.assign(bytes, bytes + size_t(count) * VertexSize(fvf));
        draws.push_back(std::move(d));
        // The reference points into the vector, so it holds only until the next draw is recorded.
        return draws.back();
    }

    // A state never set reads 0, without being recorded as set.
    template <class Map, class Key>
    static DWORD Lookup(const Map& m, const Key& k) {
        const auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    }

    // Two maps, since a render state and a light state may share the same number.
    std::map<int, DWORD> renderStates, lightStates;
    std::map<std::pair<DWORD, int>, DWORD> stageStates;
    std::map<int, D3DMATRIX> transforms;
    // Plain pointers with no reference taken; they serve to compare which texture was bound.
    std::map<DWORD, IDirect3DTexture2*> textures;
    // In call order. Nothing here empties it or resets the counter below, so a test that wants one
    // phase alone must clear them itself.
    std::vector<Draw> draws;
    int transformSets = 0;
};

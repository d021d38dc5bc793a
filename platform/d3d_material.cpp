/*
 * Stores material descriptions and lets devices name them by handle through a shared table. A
 * material enters the table on its first GetHandle and leaves it when its last reference goes.
 * Changing a material, or destroying one that has a handle, raises the version counter.
 */
#include "platform/d3d_material.h"

#include <cstring>
#include <vector>


namespace {
// Slot i holds the material of handle i + 1; null once that material is released.
std::vector<D3DMATERIAL*>& Table() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::vector<D3DMATERIAL*> table;
    return table;
}
unsigned g_version = 1;
}  // namespace

Direct3DMaterial::Direct3DMaterial() {
    std::memset(&material_, 0, sizeof material_);
    material_.dwSize = sizeof material_;
}

Direct3DMaterial::~Direct3DMaterial() {
    if (handle_) {
        // The slot is emptied rather than erased, because erasing would shift later materials away
        // from their handles.
        Table()[handle_ - 1] = nullptr;
        ++g_version;
    }
}

HRESULT Direct3DMaterial::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDirect3DMaterial3) return E_NOINTERFACE;
    *ppv = static_cast<IDirect3DMaterial3*>(this);
    AddRef();
    return S_OK;
}

ULONG Direct3DMaterial::AddRef() { return ++refs_; }

ULONG Direct3DMaterial::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3DMaterial::SetMaterial(LPD3DMATERIAL material) {
    if (!material || material->dwSize != sizeof(D3DMATERIAL)) return DDERR_INVALIDPARAMS;
    material_ = *material;
    ++g_version;
    return D3D_OK;
}

HRESULT Direct3DMaterial::GetMaterial(LPD3DMATERIAL material) {
    if (!material || material->dwSize != sizeof(D3DMATERIAL)) return DDERR_INVALIDPARAMS;
    *material = material_;
    return D3D_OK;
}

HRESULT Direct3DMaterial::GetHandle(IDirect3DDevice3* device, D3DMATERIALHANDLE* handle) {
    if (!device || !handle) return DDERR_INVALIDPARAMS;
    if (!handle_) {
        // Slots of released materials are reused.
        std::vector<D3DMATERIAL*>& table = Table();
        size_t slot = 0;
        while (slot < table.size() && table[slot]) ++slot;
        if (slot == table.size()) table.push_back(nullptr);
        // The table points into this object, so a later SetMaterial shows through the same handle.
        // If handles 1, 2 and 3 exist and 2 is released, slot 1 is free and the next material gets
        // handle 2.
        table[slot] = &material_;
        handle_ = static_cast<D3DMATERIALHANDLE>(slot + 1);
    }
    *handle = handle_;
    return D3D_OK;
}

const D3DMATERIAL* Direct3DMaterial::FromHandle(D3DMATERIALHANDLE handle) {
    if (handle == 0 || handle > Table().size()) return nullptr;
    return Table()[handle - 1];
}

unsigned Direct3DMaterial::Version() { return g_version; }

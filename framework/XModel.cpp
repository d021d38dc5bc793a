/*
 * Owns one loaded scene tree and draws, clips, morphs or frees it. The base folder is shared by
 * all models and has to be set before loading. Both ways of drawing go through one routine that
 * saves the device state, walks the tree and puts the state back. Without a tree, everything but
 * loading does nothing.
 */
#include "framework/XModel.h"

#include <algorithm>
#include <string>

#include "framework/XFileLoader.h"

namespace {

// Created on first use, so it is ready even for calls made while other static objects are being
// constructed.
std::string& BaseFolder() {
    static std::string folder;
    return folder;
}

struct MeshData {
    D3DVERTEX* vertices = nullptr;
    DWORD vertexCount = 0;
    WORD* indices = nullptr;
    DWORD indexCount = 0;
};

// The pointers lead into the mesh's own arrays, so writing through them changes the model. They
// stay null when there is no tree.
MeshData FirstMesh(XModel& model) {
    MeshData m;
    if (model.m_pRoot) model.m_pRoot->GetMeshData("", &m.vertices, &m.vertexCount, &m.indices, &m.indexCount);
    return m;
}

}  // namespace

void XModel::SetBaseFolder(const char* folder) { BaseFolder() = folder ? folder : ""; }

HRESULT XModel::Load(const char* name) {
    if (m_pRoot) return E_FAIL;
    m_pRoot = LoadModelFile(BaseFolder().c_str(), name);
    return m_pRoot ? S_OK : E_FAIL;
}

HRESULT XModel::RenderKeepingState(IDirect3DDevice3* device, IDirect3DMaterial3* material, bool clipped) {
    if (!m_pRoot) return S_OK;
    D3DMATERIAL savedMaterial{};
    savedMaterial.dwSize = sizeof savedMaterial;
    // Without a successful read nothing is written back later, so the material is not overwritten
    // with zeros.
    bool haveMaterial = material && material->GetMaterial(&savedMaterial) >= 0;
    IDirect3DTexture2* savedTexture = nullptr;
    // GetTexture adds a reference, which is released below once the texture is set again. A null
    // result restores an empty stage.
    device->GetTexture(0, &savedTexture);
    D3DMATRIX savedWorld;
    bool haveWorld = device->GetTransform(D3DTRANSFORMSTATE_WORLD, &savedWorld) >= 0;
    if (clipped)
        m_pRoot->RenderClipped(device, material);
    else
        m_pRoot->Render(device, material);
    if (haveWorld) device->SetTransform(D3DTRANSFORMSTATE_WORLD, &savedWorld);
    device->SetTexture(0, savedTexture);
    if (savedTexture) savedTexture->Release();
    if (haveMaterial) material->SetMaterial(&savedMaterial);
    return S_OK;
}

HRESULT XModel::Render(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    return RenderKeepingState(device, material, false);
}

HRESULT XModel::RenderClipped(IDirect3DDevice3* device, IDirect3DMaterial3* material) {
    return RenderKeepingState(device, material, true);
}

void XModel::ClipByPlane(const float plane[4]) {
    if (m_pRoot) m_pRoot->ClipByPlane(plane);
}

void XModel::Morph(XModel* keyFrames, int count, float t) {
    // Written as !(t >= 0) so that NaN is refused as well. With a single key frame only t = 0
    // passes.
    if (!keyFrames || count <= 0 || !(t >= 0) || t > float(count - 1)) return;
    MeshData target = FirstMesh(*this);
    if (!target.vertices) return;
    // Example: t = 1.25 blends frames 1 and 2 with f = 0.25, so x values of 10 and 14 give 11.
    int i = int(t);
    float f = t - float(i);
    // At the last key frame exactly, its positions are taken as they are.
    int next = i == count - 1 ? i : i + 1;
    MeshData a = FirstMesh(keyFrames[i]), b = FirstMesh(keyFrames[next]);
    if (!a.vertices || !b.vertices) return;
    // Frames of differing sizes morph only the vertices all three have.
    DWORD n = std::min({target.vertexCount, a.vertexCount, b.vertexCount});
    // Only positions change; normals and texture coordinates stay as they were loaded.
    for (DWORD j = 0; j < n; ++j) {
        target.vertices[j].x = a.vertices[j].x + (b.vertices[j].x - a.vertices[j].x) * f;
        target.vertices[j].y = a.vertices[j].y + (b.vertices[j].y - a.vertices[j].y) * f;
        target.vertices[j].z = a.vertices[j].z + (b.vertices[j].z - a.vertices[j].z) * f;
    }
}

void XModel::Destroy() {
    delete m_pRoot;
    // Resetting the pointer allows another Load and makes a repeated Destroy harmless.
    m_pRoot = nullptr;
}

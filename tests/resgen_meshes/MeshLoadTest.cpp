// Every generated mesh read through the project's DirectX file reader, taking from it what the
// game's model loader takes: one Frame with a 64-byte transform holding one Mesh, whose normals and
// texture coordinates cover every vertex, and a material list whose first child is a Material.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dxfile.h"
#include "tests/resgen_meshes/GeneratedMeshes.h"

namespace {

DWORD FirstDword(IDirectXFileData* d) {
    DWORD size = 0, value = 0;
    void* data = nullptr;
    if (d->GetData(nullptr, &size, &data) < 0 || size < 4) return 0xFFFFFFFF;
    std::memcpy(&value, data, 4);
    return value;
}

const GUID& TypeOf(IDirectXFileData* d) {
    static const GUID none{};
    const GUID* type = nullptr;
    return d->GetType(&type) >= 0 && type ? *type : none;
}

// The next child that is a data object itself, or null when the children end.
IDirectXFileData* NextData(IDirectXFileData* parent) {
    IDirectXFileObject* child = nullptr;
    while (parent->GetNextObject(&child) >= 0) {
        IDirectXFileData* data = nullptr;
        HRESULT hr = child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&data));
        child->Release();
        if (hr >= 0) return data;
    }
    return nullptr;
}

// Checks one mesh object; returns the number of vertices.
DWORD CheckMesh(const std::string& file, IDirectXFileData* mesh) {
    DWORD size = 0;
    void* data = nullptr;
    EXPECT_EQ(mesh->GetData(nullptr, &size, &data), S_OK) << file;
    const BYTE* b = static_cast<const BYTE*>(data);
    DWORD n = 0, faces = 0;
    std::memcpy(&n, b, 4);
    EXPECT_GE(size, 8 + 12 * n) << file;
    std::memcpy(&faces, b + 4 + 12 * n, 4);
    // Each face: its corner count (3 or 4) and as many indices, all within the vertices.
    size_t at = 8 + 12 * n;
    for (DWORD f = 0; f < faces && at + 4 <= size; ++f) {
        DWORD k = 0;
        std::memcpy(&k, b + at, 4);
        EXPECT_TRUE(k == 3 || k == 4) << file;
        for (DWORD i = 0; i < k && at + 8 + 4 * i <= size; ++i) {
            DWORD index = 0;
            std::memcpy(&index, b + at + 4 + 4 * i, 4);
            EXPECT_LT(index, n) << file;
        }
        at += 4 + 4 * k;
    }
    EXPECT_EQ(at, size) << file;
    bool normals = false, uvs = false, material = false;
    while (IDirectXFileData* child = NextData(mesh)) {
        const GUID& type = TypeOf(child);
        if (type == TID_D3DRMMeshNormals) normals = FirstDword(child) == n;
        if (type == TID_D3DRMMeshTextureCoords) uvs = FirstDword(child) == n;
        if (type == TID_D3DRMMeshMaterialList) {
            IDirectXFileData* first = NextData(child);
            material = first && TypeOf(first) == TID_D3DRMMaterial;
            if (first) first->Release();
        }
        child->Release();
    }
    EXPECT_TRUE(normals && uvs && material) << file;
    return n;
}

TEST(MeshLoad, DirectXFileReaderTakesEveryGeneratedMesh) {
    for (const auto& [name, text] : meshtest::GeneratedMeshes()) {
        IDirectXFile* dx = nullptr;
        ASSERT_EQ(DirectXFileCreate(&dx), S_OK);
        DXFILELOADMEMORY memory{const_cast<char*>(text.data()), static_cast<DWORD>(text.size())};
        IDirectXFileEnumObject* objects = nullptr;
        ASSERT_EQ(dx->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects), S_OK) << name;
        IDirectXFileData* frame = nullptr;
        ASSERT_EQ(objects->GetNextDataObject(&frame), S_OK) << name;
        EXPECT_EQ(TypeOf(frame), TID_D3DRMFrame) << name;
        int transforms = 0, meshes = 0;
        while (IDirectXFileData* child = NextData(frame)) {
            if (TypeOf(child) == TID_D3DRMFrameTransformMatrix) {
                DWORD size = 0;
                void* data = nullptr;
                EXPECT_EQ(child->GetData(nullptr, &size, &data), S_OK);
                EXPECT_EQ(size, 64u) << name;
                ++transforms;
            } else if (TypeOf(child) == TID_D3DRMMesh) {
                EXPECT_GT(CheckMesh(name, child), 0u);
                ++meshes;
            }
            child->Release();
        }
        EXPECT_EQ(transforms, 1) << name;
        EXPECT_EQ(meshes, 1) << name;
        frame->Release();
        IDirectXFileData* extra = nullptr;
        EXPECT_EQ(objects->GetNextDataObject(&extra), DXFILEERR_NOMOREOBJECTS) << name;
        objects->Release();
        dx->Release();
    }
}

}  // namespace

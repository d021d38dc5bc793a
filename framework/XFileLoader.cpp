/*
 * Turns an .x file held in memory into a tree of frames and meshes. The top-level objects are
 * enumerated one by one, and the frame parser calls itself and the mesh parser for nested objects.
 * Each node is built apart from the tree and joins its parent only after its own parsing has
 * succeeded. A nested object that fails is therefore left out without stopping the load. A mesh
 * collects its vertices and triangles first, lets its child objects add normals, texture
 * coordinates and a material, and then takes over the finished arrays.
 */
#include "framework/XFileLoader.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/BitmapList.h"
#include "vfs/CFileSystem.h"

namespace {

// Releases a COM object when the scope ends.
template <typename T>
struct Held {
    // Owns one reference. A holder must not be copied, since both copies would release the same
    // pointer.
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    // Lets the holder serve as an output argument. The old pointer is overwritten without a
    // release, so use this only on an empty holder.
    T** operator&() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Reads little-endian values from an object's data, refusing to go past its end.
class DataReader {
public:
    // Null data counts as zero bytes, so that every read fails instead of following the pointer.
    // The bytes are borrowed, and the object they came from must outlive the reader.
    DataReader(const void* data, DWORD size) : p_(static_cast<const BYTE*>(data)), left_(data ? size : 0) {}

    bool Dword(DWORD& v) { return Take(&v, 4); }
    bool Float(float& v) { return Take(&v, 4); }
    bool Skip(size_t n) {
        if (n > left_) return false;
        p_ += n;
        left_ -= n;
        return true;
    }
    bool Has(size_t n) const { return n <= left_; }

private:
    // Fails without moving or touching out. Copying with memcpy also allows values that are not
    // aligned.
    bool Take(void* out, size_t n) {
        if (n > left_) return false;
        std::memcpy(out, p_, n);
        return Skip(n);
    }

    const BYTE* p_;
    size_t left_;
};

bool IsType(IDirectXFileData* object, const GUID& type) {
    const GUID* t = nullptr;
    return object->GetType(&t) >= 0 && t && *t == type;
}

// A null member name asks for the object's whole data. On failure, out keeps its former contents.
bool ReadData(IDirectXFileData* object, DataReader& out) {
    DWORD size = 0;
    void* data = nullptr;
    if (object->GetData(nullptr, &size, &data) < 0) return false;
    out = DataReader(data, size);
    return true;
}

// The object's name in an 80-byte buffer, as the tree keeps names.
bool ReadName(IDirectXFileObject* object, char (&name)[80]) {
    // Goes in as the size of the buffer, which limits what GetName may write.
    DWORD length = sizeof name;
    return object->GetName(name, &length) >= 0;
}

// The child as a data object: a data child itself, or what a reference child resolves to.
IDirectXFileData* AsData(IDirectXFileObject* child, bool followReference) {
    // The caller owns the returned reference and must release it. A reference child is followed
    // only on request; otherwise it yields null, as does any other kind of object.
    IDirectXFileData* data = nullptr;
    if (child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<void**>(&data)) >= 0) return data;
    Held<IDirectXFileDataReference> ref;
    if (followReference &&
        child->QueryInterface(IID_IDirectXFileDataReference, reinterpret_cast<void**>(&ref)) >= 0 &&
        ref->Resolve(&data) >= 0)
        return data;
    return nullptr;
}

// Vertex positions and faces fanned into triangles. Faces of fewer than three vertices and faces
// naming a vertex that does not exist are skipped.
bool ReadGeometry(DataReader& r, std::vector<D3DVERTEX>& vertices, std::vector<WORD>& indices) {
    DWORD n = 0;
    // Indices are 16-bit: a mesh with more vertices cannot be drawn.
    if (!r.Dword(n) || n > 65536 || !r.Has(size_t(n) * 12)) return false;
    // The size test above covers all n positions, so the results of the reads below need no check.
    // Normals and texture coordinates start at zero.
    vertices.assign(n, D3DVERTEX{});
    for (D3DVERTEX& v : vertices) {
        r.Float(v.x);
        r.Float(v.y);
        r.Float(v.z);
    }
    DWORD faces = 0;
    if (!r.Dword(faces)) return false;
    std::vector<DWORD> face;
    for (DWORD f = 0; f < faces; ++f) {
        DWORD k = 0;
        if (!r.Dword(k) || !r.Has(size_t(k) * 4)) return false;
        face.resize(k);
        bool inRange = true;
        // Every index is read even after a bad one, so that the reader stands at the next face
        // when this one is skipped.
        for (DWORD& i : face) {
            r.Dword(i);
            inRange = inRange && i < n;
        }
        if (k < 3 || !inRange) continue;
        // A face of k vertices gives k - 2 triangles around its first vertex: 0 1 2 3 becomes 0 1
        // 2 and 0 2 3. The narrowing to WORD loses nothing, as each index is below n and n is at
        // most 65536.
        for (DWORD t = 1; t + 1 < k; ++t) {
            indices.push_back(WORD(face[0]));
            indices.push_back(WORD(face[t]));
            indices.push_back(WORD(face[t + 1]));
        }
    }
    return true;
}

// Copies count × components floats per vertex into the vertices when the count is the vertex count.
template <typename Apply>
bool ReadPerVertex(IDirectXFileData* child, std::vector<D3DVERTEX>& vertices, size_t components, Apply apply) {
    // All tests come before the first write, so a refused block leaves the vertices as they were.
    // The count is compared with the vertex count before it is multiplied, which keeps the product
    // small.
    DataReader r(nullptr, 0);
    DWORD count = 0;
    if (!ReadData(child, r) || !r.Dword(count) || count != vertices.size() || !r.Has(count * components * 4))
        return false;
    // Holds one vertex's values, so components must not exceed 3.
    float value[3];
    for (D3DVERTEX& v : vertices) {
        for (size_t c = 0; c < components; ++c) r.Float(value[c]);
        apply(v, value);
    }
    return true;
}

// Calls visit(child) for each data child in file order (references and others are passed over);
// stops with visit's failure.
template <typename Visit>
HRESULT ForEachDataChild(IDirectXFileData* object, Visit visit) {
    for (;;) {
        Held<IDirectXFileObject> child;
        // Any failure here counts as the end of the children, not as an error.
        if (object->GetNextObject(&child) < 0) return S_OK;
        Held<IDirectXFileData> data;
        data.p = AsData(child.p, false);
        if (!data) continue;
        // The child is released at the end of this round, so visit must not keep the bare pointer.
        HRESULT hr = visit(data.p);
        if (hr < 0) return hr;
    }
}

}  // namespace

HRESULT ParseMaterial(IDirectXFileData* object, CD3DFileMesh* mesh) {
    DataReader r(nullptr, 0);
    // Eleven floats in file order: four for the colour, one for the power, three for specular and
    // three for emissive.
    float v[11];
    if (!ReadData(object, r) || !r.Has(sizeof v)) return E_FAIL;
    for (float& f : v) r.Float(f);
    D3DMATERIAL& m = mesh->m_mtrl;
    // Clears the fields that the file has no values for.
    std::memset(&m, 0, sizeof m);
    m.dwSize = sizeof m;
    m.diffuse = m.ambient = D3DCOLORVALUE{v[0], v[1], v[2], v[3]};
    m.power = v[4];
    m.specular = D3DCOLORVALUE{v[5], v[6], v[7], 0.0f};
    m.emissive = D3DCOLORVALUE{v[8], v[9], v[10], 0.0f};

    Held<IDirectXFileObject> child;
    // Only the first child is examined for a texture name. From here on nothing counts as a
    // failure: the material stays valid without a texture.
    if (object->GetNextObject(&child) < 0) return S_OK;
    Held<IDirectXFileData> texture;
    texture.p = AsData(child.p, false);
    if (!texture || !IsType(texture.p, TID_D3DRMTextureFilename)) return S_OK;
    DWORD size = 0;
    void* data = nullptr;
    const char* name = nullptr;
    // The standard layout is one string; the file interface refuses files that declare another.
    if (texture->GetData(nullptr, &size, &data) < 0 || size != sizeof name) return S_OK;
    // The data holds a pointer to the string, not its characters. The string belongs to the
    // texture object, which is held until the method returns.
    std::memcpy(&name, data, sizeof name);
    if (!name) return S_OK;
    // The list gets the name as the mesh keeps it, so that the mesh's removal finds it.
    mesh->SetTextureName(name);
    AddBitmap(mesh->TextureName());
    return S_OK;
}

HRESULT ParseMeshMaterialList(IDirectXFileData* list, CD3DFileMesh* mesh) {
    Held<IDirectXFileObject> child;
    if (list->GetNextObject(&child) < 0) return S_OK;
    Held<IDirectXFileData> material;
    // References are followed here, unlike for the other children, so a material defined elsewhere
    // in the file can be used. The mesh has one material, and only the list's first child is
    // considered for it.
    material.p = AsData(child.p, true);
    if (!material || !IsType(material.p, TID_D3DRMMaterial)) return S_OK;
    return ParseMaterial(material.p, mesh);
}

HRESULT ParseMesh(IDirectXFileData* object, CD3DFileBaseObject* parent) {
    char name[80];
    DataReader r(nullptr, 0);
    if (!ReadName(object, name) || !ReadData(object, r)) return E_FAIL;
    std::vector<D3DVERTEX> vertices;
    std::vector<WORD> indices;
    if (!ReadGeometry(r, vertices, indices)) return E_FAIL;

    auto mesh = std::make_unique<CD3DFileMesh>(name);
    bool haveNormals = false;
    HRESULT hr = ForEachDataChild(object, [&](IDirectXFileData* data) {
        DWORD size = 0;
        void* bytes = nullptr;
        // A child whose data cannot be read fails the whole mesh, whatever its type. The values
        // are not used here; the branches fetch the data again for themselves.
        if (data->GetData(nullptr, &size, &bytes) < 0) return E_FAIL;
        if (IsType(data, TID_D3DRMMeshMaterialList)) {
            // The result is ignored, so a mesh with an unreadable material is still kept.
            ParseMeshMaterialList(data, mesh.get());
        } else if (IsType(data, TID_D3DRMMeshNormals)) {
            // The read stands left of the ||, so it runs for every normals block, and a later
            // block that is refused does not cancel an earlier good one.
            haveNormals = ReadPerVertex(data, vertices, 3, [](D3DVERTEX& v, const float* n) {
                v.nx = n[0];
                v.ny = n[1];
                v.nz = n[2];
            }) || haveNormals;
        } else if (IsType(data, TID_D3DRMMeshTextureCoords)) {
            ReadPerVertex(data, vertices, 2, [](D3DVERTEX& v, const float* uv) {
                v.tu = uv[0];
                v.tv = uv[1];
            });
        }
        return S_OK;
    });
    if (hr < 0) return hr;
    // Has to follow the visit of the children, which still write into these vertices. The normals
    // are computed afterwards, from the geometry the mesh then holds.
    mesh->SetGeometry(std::move(vertices), std::move(indices));
    if (!haveNormals) mesh->ComputeNormals();
    // Ownership leaves this method here; on the earlier returns the mesh is freed with its
    // unique_ptr.
    parent->AddChild(mesh.release());
    return S_OK;
}

HRESULT ParseFrame(IDirectXFileData* object, CD3DFileBaseObject* parent) {
    char name[80];
    if (!ReadName(object, name)) return E_FAIL;
    auto frame = std::make_unique<CD3DFileFrame>(name);
    HRESULT hr = ForEachDataChild(object, [&](IDirectXFileData* data) {
        if (IsType(data, TID_D3DRMFrame)) {
            // A nested frame or mesh that fails is dropped, and its siblings are still read.
            ParseFrame(data, frame.get());
        } else if (IsType(data, TID_D3DRMMesh)) {
            ParseMesh(data, frame.get());
        } else if (IsType(data, TID_D3DRMFrameTransformMatrix)) {
            DWORD size = 0;
            void* bytes = nullptr;
            if (data->GetData(nullptr, &size, &bytes) < 0) return E_FAIL;
            // A matrix of any other size is ignored, and the frame keeps the one it has. With
            // several matrices the last one counts.
            if (size == sizeof frame->m_mat) std::memcpy(&frame->m_mat, bytes, sizeof frame->m_mat);
        }
        return S_OK;
    });
    if (hr < 0) return hr;
    parent->AddChild(frame.release());
    return S_OK;
}

CD3DFileFrame* LoadXFileFromMemory(const void* data, DWORD size) {
    Held<IDirectXFile> file;
    if (DirectXFileCreate(&file) < 0) return nullptr;
    DXFILELOADMEMORY memory{const_cast<void*>(data), size};
    Held<IDirectXFileEnumObject> objects;
    if (file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &objects) < 0) return nullptr;

    auto root = std::make_unique<CD3DFileFrame>("root");
    HRESULT hr;
    for (;;) {
        Held<IDirectXFileData> object;
        // The loop ends only on a failure code, and the normal end of the file is one of these.
        // Any other code discards the whole tree built so far.
        hr = objects->GetNextDataObject(&object);
        if (hr < 0) break;
        if (IsType(object.p, TID_D3DRMFrame))
            ParseFrame(object.p, root.get());
        else if (IsType(object.p, TID_D3DRMMesh))
            ParseMesh(object.p, root.get());
    }
    // The caller owns the returned tree, which may be a root without children.
    return hr == DXFILEERR_NOMOREOBJECTS ? root.release() : nullptr;
}

CD3DFileFrame* LoadModelFile(const char* baseFolder, const char* name) {
    if (!baseFolder || !name) return nullptr;
    // A file system of its own for this one model.
    MelkVFS::CFileSystem files;
    std::string root = std::string(baseFolder) + "\\resources\\";
    if (files.Mount(root.c_str()) < 0) return nullptr;
    MelkVFS::CFile file;
    if (files.Open(name, &file) < 0) return nullptr;
    // Parsing must finish before the file is closed, because it works on the open file's data. A
    // null result also passes through Close.
    CD3DFileFrame* frame = LoadXFileFromMemory(file.GetData(), file.GetSize());
    file.Close();
    return frame;
}

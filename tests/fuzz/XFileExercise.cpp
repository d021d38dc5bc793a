// The `.x` reader and mesh loading: the bytes as a model file, loaded into a scene tree that is
// then walked, clipped and looked up the way the game's models are.
#include <cstring>
#include <memory>

#include "Exercise.h"
#include "framework/CD3DFileFrame.h"
#include "framework/CD3DFileMesh.h"
#include "framework/XFileLoader.h"

namespace {

// Every node's name and texture name are terminated within their buffers, every index names a
// vertex and the clipped geometry stays inside its arrays. Returns the nodes seen.
size_t Walk(CD3DFileBaseObject* node) {
    size_t nodes = 0;
    for (; node; node = node->GetNext()) {
        ++nodes;
        ExerciseCheck(std::memchr(node->GetName(), 0, 80) != nullptr, "node name unterminated");
        if (auto* mesh = dynamic_cast<CD3DFileMesh*>(node)) {
            ExerciseCheck(std::memchr(mesh->TextureName(), 0, 80) != nullptr, "texture name unterminated");
            ExerciseCheck(mesh->Indices().size() % 3 == 0, "index list not of triangles");
            for (WORD i : mesh->Indices()) ExerciseCheck(i < mesh->VertexCount(), "index past the vertices");
            for (DWORD i = 0; i < mesh->ClippedIndexCount(); ++i)
                ExerciseCheck(mesh->ClippedIndices()[i] < mesh->ClippedVertexCount(), "clipped index past the vertices");
        }
        nodes += Walk(node->GetFirstChild());
    }
    return nodes;
}

}  // namespace

void ExerciseSetUp() {}

size_t Exercise(const uint8_t* data, size_t size) {
    std::unique_ptr<CD3DFileFrame> root(LoadXFileFromMemory(data, DWORD(size)));
    if (!root) return 0;
    const float plane[4] = {0.0f, 1.0f, 0.0f, 0.25f};
    root->ClipByPlane(plane);
    D3DMATRIX* matrix = nullptr;
    root->FindFrameMatrix("Mast", &matrix);
    D3DVERTEX* vertices = nullptr;
    WORD* indices = nullptr;
    DWORD vertexCount = 0, indexCount = 0;
    root->GetMeshData(nullptr, &vertices, &vertexCount, &indices, &indexCount);
    float sum = 0.0f;
    for (DWORD i = 0; i < vertexCount; ++i) sum += vertices[i].x + vertices[i].nx + vertices[i].tu;
    for (DWORD i = 0; i < indexCount; ++i) ExerciseCheck(indices[i] < vertexCount, "mesh data index past the vertices");
    volatile float sink = sum;
    (void)sink;
    return Walk(root->GetFirstChild());
}

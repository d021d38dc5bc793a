// Reading `.x` files into scene trees through the DirectX file interface.
#pragma once

#include "framework/CD3DFileFrame.h"
#include "framework/CD3DFileMesh.h"
#include "platform/dxfile.h"

// Mounts "<baseFolder>\resources\" for this one load and reads the named model from it.
CD3DFileFrame* LoadModelFile(const char* baseFolder, const char* name);
// The root frame "root" holding the file's top-level frames and meshes, or null when the file
// cannot be enumerated to its end.
CD3DFileFrame* LoadXFileFromMemory(const void* data, DWORD size);

HRESULT ParseFrame(IDirectXFileData* object, CD3DFileBaseObject* parent);
HRESULT ParseMesh(IDirectXFileData* object, CD3DFileBaseObject* parent);
HRESULT ParseMeshMaterialList(IDirectXFileData* list, CD3DFileMesh* mesh);
HRESULT ParseMaterial(IDirectXFileData* material, CD3DFileMesh* mesh);

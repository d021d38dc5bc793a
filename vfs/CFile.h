// An opened file of a MelkVFS::CFileSystem: its bytes and their count, valid until Close. Data
// that points into an archive mapping is valid only while the file system lives as well.
#pragma once

#include <memory>

#include "vfs/CFileMapping.h"
#include "vfs/VfsTypes.h"

namespace MelkVFS {

class CFile {
public:
    CFile() = default;
    ~CFile() { Close(); }
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    const u8* GetData() const { return m_pData; }
    u32 GetSize() const { return m_dwSize; }
    // Frees the decode buffer, unmaps a loose file; the object can be opened again.
    void Close();

private:
    friend class CFileSystem;

    std::unique_ptr<u8[]> m_pDecodeBuffer;
    const u8* m_pData = nullptr;
    CFileMapping m_Mapping;
    u32 m_dwSize = 0;
};

}  // namespace MelkVFS

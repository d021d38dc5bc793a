// A read-only view of a file; it stays valid after the file itself has been closed.
#pragma once

#include "vfs/VfsTypes.h"

namespace MelkVFS {

class CFileMapping {
public:
    CFileMapping() = default;
    ~CFileMapping() { Unmap(); }
    CFileMapping(const CFileMapping&) = delete;
    CFileMapping& operator=(const CFileMapping&) = delete;

    // Maps `size` bytes of the open file `fd` from the 64-bit offset (low, high). protection and
    // access are the POSIX PROT_ and MAP_ flags. A size of 0 cannot be mapped and fails.
    HRESULT Map(int fd, u32 size, u32 offsetLow, u32 offsetHigh, int protection, int access);
    HRESULT Unmap();

    const u8* GetView() const { return m_pView; }
    u32 GetSize() const { return m_dwSize; }

private:
    const u8* m_pView = nullptr;
    u32 m_dwSize = 0;
    u32 m_dwOffsetLow = 0;
    u32 m_dwOffsetHigh = 0;
    int m_nAccess = 0;
};

}  // namespace MelkVFS

/*
 * Wraps mmap and munmap so that one object holds at most one view, remembered with the size needed
 * to unmap it.
 */
#include "vfs/CFileMapping.h"

#include <sys/mman.h>

#include "vfs/FileIo.h"

namespace MelkVFS {

HRESULT CFileMapping::Map(int fd, u32 size, u32 offsetLow, u32 offsetHigh, int protection, int access) {
    // The old view goes first, so a failed Map leaves the object empty.
    Unmap();
    if (size == 0) return kHrEmptyMapping;
    // Widened before the shift: high 1 and low 0 give 4 GiB.
    const off_t offset = static_cast<off_t>((static_cast<u64>(offsetHigh) << 32) | offsetLow);
    void* view = mmap(nullptr, size, protection, access, fd, offset);
    if (view == MAP_FAILED) return HResultFromLastError();
    m_pView = static_cast<const u8*>(view);
    m_dwSize = size;
    m_dwOffsetLow = offsetLow;
    m_dwOffsetHigh = offsetHigh;
    m_nAccess = access;
    return S_OK;
}

HRESULT CFileMapping::Unmap() {
    if (!m_pView) return S_OK;
    const int result = munmap(const_cast<u8*>(m_pView), m_dwSize);
    m_pView = nullptr;
    m_dwSize = 0;
    m_dwOffsetLow = m_dwOffsetHigh = 0;
    m_nAccess = 0;
    return result == 0 ? S_OK : HResultFromLastError();
}

}  // namespace MelkVFS

/*
 * Releases an opened file's buffer and mapping and clears its view.
 */
#include "vfs/CFile.h"

namespace MelkVFS {

void CFile::Close() {
    m_pDecodeBuffer.reset();
    m_Mapping.Unmap();
    m_pData = nullptr;
    m_dwSize = 0;
}

}  // namespace MelkVFS

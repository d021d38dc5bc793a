/*
 * Replacing or closing a descriptor closes the held one once.
 */
#include "vfs/CHandle.h"

#include <unistd.h>

namespace MelkVFS {

void CHandle::Reset(int fd) {
    Close();
    m_fd = fd;
}

void CHandle::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

}  // namespace MelkVFS

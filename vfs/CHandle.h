// Owns an open file descriptor and closes it when closed or destroyed.
#pragma once

namespace MelkVFS {

class CHandle {
public:
    CHandle() = default;
    explicit CHandle(int fd) : m_fd(fd) {}
    ~CHandle() { Close(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;

    bool IsValid() const { return m_fd >= 0; }
    int Get() const { return m_fd; }
    void Reset(int fd);
    void Close();

private:
    int m_fd = -1;
};

}  // namespace MelkVFS

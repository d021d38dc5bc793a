/*
 * Serves files by path either from a mounted archive or from a plain folder. Mount picks the mode;
 * for an archive it reads the header and filter block, maps the whole file, loads the directory
 * and has CheckDirectory test it. Open then goes to OpenLoose or OpenMember, and the latter relies
 * on that check when it follows entries into the mapping. Undecoded members point into the
 * mapping, so mounting again invalidates them.
 */
#include "vfs/CFileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>
#include <new>

#include "vfs/ArchiveCheck.h"
#include "vfs/CHandle.h"
#include "vfs/FileIo.h"
#include "vfs/LoosePath.h"

namespace MelkVFS {

namespace {

// Folds only A to Z, independent of locale; other bytes must match exactly.
bool EqualIgnoringCase(const char* name, const char* component, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const unsigned char a = static_cast<unsigned char>(name[i]);
        const unsigned char b = static_cast<unsigned char>(component[i]);
        if (a == 0) return false;
        const unsigned char la = (a >= 'A' && a <= 'Z') ? a + 32 : a;
        const unsigned char lb = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        if (la != lb) return false;
    }
    // The stored name must end where the component ends, or "tex" would match "texture". A
    // component of 34 characters already fills the longest name.
    return length == kMaxNameLength || name[length] == 0;
}

// Decodes through the filter into a new buffer of exactly the announced size; null, with
// *size 0, when the size is refused or the decode yields another number of bytes.
std::unique_ptr<u8[]> DecodeAll(IFilter* filter, const char* name, const u8* src, u32 srcSize, u32* size) {
    // The first call, without a buffer, only asks for the decoded size, which is checked before
    // memory is taken.
    u32 needed = 0;
    filter->Decode(name, src, srcSize, nullptr, &needed);
    *size = 0;
    if (needed > kMaxDecodedSize) return nullptr;
    // At least one byte is requested so that an empty result still has a buffer and null can mean
    // failure alone.
    std::unique_ptr<u8[]> buffer(new (std::nothrow) u8[needed ? needed : 1]);
    if (!buffer) return nullptr;
    u32 capacity = needed;
    if (filter->Decode(name, src, srcSize, buffer.get(), &capacity) != needed) return nullptr;
    *size = needed;
    return buffer;
}

}  // namespace

CFileSystem::CFileSystem() : m_Settings(SFilterSettings::Defaults()) { memset(&m_Header, 0, sizeof(m_Header)); }

CFileSystem::~CFileSystem() = default;

void CFileSystem::Reset() {
    m_Directory.clear();
    m_BaseFolder.clear();
    m_pFilter.reset();
    m_Mapping.Unmap();
    m_pDataArea = nullptr;
    m_dwDataAreaSize = 0;
    memset(&m_Header, 0, sizeof(m_Header));
    m_bFolderMode = false;
}

HRESULT CFileSystem::Mount(const char* path) {
    Reset();
    if (!path) return E_INVALIDARG;
    std::string copy(path);
    for (char& c : copy) {
        if (c == '\\') c = '/';
    }
    if (!copy.empty() && copy.back() == '/') copy.pop_back();
    // A lone "/" is empty once its slash is removed and is refused here.
    if (copy.empty()) return E_INVALIDARG;

    m_bFolderMode = true;
    m_BaseFolder = copy;
    if (copy.back() == '/') return S_OK;
    CHandle file(open(copy.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    // Whatever cannot be opened, and any directory, stays in folder mode and reports success; a
    // wrong path therefore shows up only when a file is opened.
    if (!file.IsValid() || fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) return S_OK;

    m_bFolderMode = false;
    m_BaseFolder.clear();
    const HRESULT hr = MountArchive(file.Get(), static_cast<u64>(info.st_size));
    // MountArchive may stop halfway with the filter or mapping already set, so a failure clears
    // everything.
    if (FAILED(hr)) Reset();
    return hr;
}

HRESULT CFileSystem::MountArchive(int fd, u64 fileSize) {
    HRESULT hr = ReadExact(fd, &m_Header, sizeof(m_Header));
    if (FAILED(hr)) return hr;
    if (memcmp(m_Header.magic, kArchiveMagic, sizeof(kArchiveMagic)) != 0) return E_INVALIDARG;
    // The filter block directly follows the header, so it is read while the descriptor still
    // stands there.
    if (m_Header.filterFlag != 0) {
        hr = ReadFilterBlock(fd, fileSize);
        if (FAILED(hr)) return hr;
    }
    if (fileSize > 0xFFFFFFFFu) return E_FAIL;
    // Both fields are 32 bits wide; the 64-bit sum cannot wrap, and the test below keeps the later
    // subtraction from going negative.
    const u64 dataStart = u64(m_Header.directoryOffset) + m_Header.directorySize;
    if (dataStart > fileSize) return E_FAIL;

    hr = m_Mapping.Map(fd, static_cast<u32>(fileSize), 0, 0, PROT_READ, MAP_PRIVATE);
    if (FAILED(hr)) return hr;
    const u8* view = m_Mapping.GetView();
    hr = LoadDirectory(view + m_Header.directoryOffset, m_Header.directorySize);
    if (FAILED(hr)) return hr;
    m_dwDataAreaSize = static_cast<u32>(fileSize - dataStart);
    if (!CheckDirectory(m_Directory, m_dwDataAreaSize)) return E_FAIL;
    // Set last, once every check has passed; OpenMember takes a null data area to mean that no
    // archive is ready.
    m_pDataArea = view + dataStart;
    return S_OK;
}

HRESULT CFileSystem::ReadFilterBlock(int fd, u64 fileSize) {
    GUID id;
    u32 paramSize = 0;
    HRESULT hr = ReadExact(fd, &id, sizeof(id));
    if (SUCCEEDED(hr)) hr = ReadExact(fd, &paramSize, sizeof(paramSize));
    if (FAILED(hr)) return hr;
    m_pFilter.reset(CreateDecodeFilter(&id, m_Settings));
    if (!m_pFilter) return E_FAIL;
    const u64 headerEnd = sizeof(SArchiveHeader) + kFilterBlockSize;
    // Both reads succeeded behind the 24-byte header, so the file has at least 44 bytes and the
    // subtraction cannot wrap. The test also bounds the allocation below.
    if (u64(paramSize) > fileSize - headerEnd) return E_FAIL;
    if (paramSize > 0) {
        std::unique_ptr<u8[]> params(new (std::nothrow) u8[paramSize]);
        if (!params) return E_OUTOFMEMORY;
        hr = ReadExact(fd, params.get(), paramSize);
        if (FAILED(hr)) return hr;
        m_pFilter->SetParams(params.get(), paramSize);
    }
    return S_OK;
}

HRESULT CFileSystem::LoadDirectory(const u8* stored, u32 storedSize) {
    const u8* plain = stored;
    u32 plainSize = storedSize;
    std::unique_ptr<u8[]> decoded;
    if (m_pFilter) {
        decoded = DecodeAll(m_pFilter.get(), nullptr, stored, storedSize, &plainSize);
        if (!decoded) return E_FAIL;
        plain = decoded.get();
    }
    // Bytes after the last whole entry are ignored: 100 bytes give 2 entries. Entries are copied
    // because the decode buffer ends with this call.
    m_Directory.resize(plainSize / sizeof(SDirEntry));
    if (!m_Directory.empty()) memcpy(m_Directory.data(), plain, m_Directory.size() * sizeof(SDirEntry));
    return S_OK;
}

HRESULT CFileSystem::Open(const char* path, CFile* file) {
    if (!path || !file) return E_INVALIDARG;
    file->Close();
    if (m_bFolderMode) return OpenLoose(path, file);
    return OpenMember(path, file);
}

HRESULT CFileSystem::OpenLoose(const char* path, CFile* file) {
    std::string resolved;
    if (!ResolveLoosePath(m_BaseFolder, path, &resolved)) return E_FAIL;
    CHandle handle(open(resolved.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    if (!handle.IsValid() || fstat(handle.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return E_FAIL;
    // CFile keeps its size in 32 bits, so larger files are refused before the cast.
    if (static_cast<u64>(info.st_size) > 0xFFFFFFFFu) return E_FAIL;
    const u32 size = static_cast<u32>(info.st_size);
    const HRESULT hr = file->m_Mapping.Map(handle.Get(), size, 0, 0, PROT_READ, MAP_PRIVATE);
    if (FAILED(hr)) return hr;
    file->m_pData = file->m_Mapping.GetView();
    file->m_dwSize = size;
    // S_FALSE tells the caller that the data came from a loose file; archive members return S_OK.
    return S_FALSE;
}

HRESULT CFileSystem::OpenMember(const char* path, CFile* file) {
    if (!m_pDataArea || m_Directory.empty()) return E_FAIL;
    SDirEntry entry;
    u32 storedSize = 0;
    const u8* stored = Lookup(path, &storedSize, &entry);
    if (!stored) return E_FAIL;
    // Uses the name as stored, not as requested, because extension matching minds case: a request
    // for "A.DDS" may find "a.dds", and the packer chose by the latter.
    if (m_pFilter && m_pFilter->IsApplicable(entry.name)) {
        u32 size = 0;
        file->m_pDecodeBuffer = DecodeAll(m_pFilter.get(), entry.name, stored, storedSize, &size);
        if (!file->m_pDecodeBuffer) return E_FAIL;
        file->m_pData = file->m_pDecodeBuffer.get();
        file->m_dwSize = size;
        return S_OK;
    }
    file->m_pData = stored;
    file->m_dwSize = storedSize;
    return S_OK;
}

const u8* CFileSystem::Lookup(const char* path, u32* size, SDirEntry* copy) const {
    std::string name(path);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    const SDirEntry* entry = FindEntry(name);
    if (!entry || entry->isDirectory) return nullptr;
    *copy = *entry;
    copy->name[kMaxNameLength] = 0;
    *size = entry->size;
    // Stays within the mapping because CheckDirectory tested offset plus size. An empty member
    // still yields a non-null pointer.
    return m_pDataArea + entry->offset;
}

// Follows the path one component at a time from the root. "Tex/a.dds" first finds "Tex" among the
// root's children, steps over the slash, then searches that folder's run for "a.dds". Each pass
// consumes at least one character, so the walk ends even if folders refer to each other.
const SDirEntry* CFileSystem::FindEntry(const std::string& path) const {
    const SDirEntry* current = &m_Directory[0];
    size_t pos = 0;
    for (;;) {
        size_t length = 0;
        while (pos + length < path.size() && path[pos + length] != '/' && length < kMaxNameLength) ++length;
        // An empty component fails the lookup, which covers a leading slash and a doubled one.
        if (length == 0) return nullptr;
        const SDirEntry* found = nullptr;
        for (u32 i = 0; i < current->size && !found; ++i) {
            const SDirEntry& child = m_Directory[current->offset + i];
            if (EqualIgnoringCase(child.name, path.c_str() + pos, length)) found = &child;
        }
        if (!found) return nullptr;
        pos += length;
        // May return a folder when the path ends at one; Lookup turns that into a failure.
        if (!found->isDirectory || pos >= path.size() || path[pos] != '/') return found;
        current = found;
        ++pos;
    }
}

}  // namespace MelkVFS

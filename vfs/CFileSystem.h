// Every data file of the game is read by a relative name ("sounds\shot.ogg") through one
// CFileSystem, mounted once on a path: a folder of loose files, or one archive file mapped whole.
//
// Folder mode: '\' and '/' both separate; each component is matched without regard to letter
// case when the exact name does not exist; empty, ".." and absolute components are refused.
// Archive mode: names are looked up in the archive's directory only (no loose file is sought),
// ignoring ASCII case; the archive is checked whole at mount and a broken one is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vfs/ArchiveFormat.h"
#include "vfs/CFile.h"
#include "vfs/CFileMapping.h"
#include "vfs/FilterSettings.h"
#include "vfs/IFilter.h"
#include "vfs/VfsTypes.h"

namespace MelkVFS {

class CFileSystem {
public:
    CFileSystem();
    ~CFileSystem();
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The XOR key and parameter table the archive was written with; call before Mount when they
    // differ from the defaults.
    void SetFilterSettings(const SFilterSettings& settings) { m_Settings = settings; }

    // S_OK when mounted (a path that is neither an archive nor an openable file mounts as a
    // folder); E_INVALIDARG for a bad path or a file that is not an archive; E_FAIL for an archive
    // that names an unknown filter or breaks the format; another failure code for a read error.
    HRESULT Mount(const char* path);

    // S_OK for an archive member, S_FALSE for a loose file; E_FAIL when not found, when the name
    // is a folder, or when a member cannot be decoded (the file is then empty).
    HRESULT Open(const char* path, CFile* file);

    bool IsArchive() const { return m_pDataArea != nullptr; }
    // The archive's decoded directory (entry 0 the root); empty in folder mode.
    const std::vector<SDirEntry>& GetDirectory() const { return m_Directory; }

private:
    void Reset();
    HRESULT MountArchive(int fd, u64 fileSize);
    HRESULT ReadFilterBlock(int fd, u64 fileSize);
    HRESULT LoadDirectory(const u8* stored, u32 storedSize);
    HRESULT OpenLoose(const char* path, CFile* file);
    HRESULT OpenMember(const char* path, CFile* file);
    const u8* Lookup(const char* path, u32* size, SDirEntry* copy) const;
    const SDirEntry* FindEntry(const std::string& path) const;

    std::vector<SDirEntry> m_Directory;
    std::string m_BaseFolder;
    std::unique_ptr<IDecodeFilter> m_pFilter;
    CFileMapping m_Mapping;
    const u8* m_pDataArea = nullptr;
    u32 m_dwDataAreaSize = 0;
    SArchiveHeader m_Header;
    SFilterSettings m_Settings;
    bool m_bFolderMode = false;
};

}  // namespace MelkVFS

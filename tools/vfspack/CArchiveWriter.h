// Builds an archive in the MelkVFS format from named members: the directory tree laid out
// breadth-first with each folder's children in byte order of their names, the stored directory
// encoded by the filter when there is one, then the members' stored bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vfs/FilterSettings.h"

namespace vfspack {

enum class EFilter { None, Xor, Lzma };

struct SPackOptions {
    EFilter filter = EFilter::None;
    // LZMA only: with a list, only members with one of these extensions (no dot; case counts)
    // are compressed; an empty list compresses none. Without a list, every member is.
    bool hasExtensionList = false;
    std::vector<std::string> extensions;
    uint32_t lzmaPreset = 6;
    MelkVFS::SFilterSettings settings = MelkVFS::SFilterSettings::Defaults();
};

class CArchiveWriter {
public:
    explicit CArchiveWriter(const SPackOptions& options);
    ~CArchiveWriter();

    // Adds a member under a '/'-separated path; folders are made as needed. False with a reason
    // for a name that is empty, too long, or equal but for letter case to a sibling's name (the
    // reader ignores case, so the second could never be found), or a file that clashes with a
    // folder.
    bool AddFile(const std::string& path, std::vector<uint8_t> data, std::string* error);
    // Adds every regular file below `folder`, keeping the folder structure.
    bool AddFolder(const std::string& folder, std::string* error);
    // Writes the archive through a temporary file renamed into place.
    bool Write(const std::string& archivePath, std::string* error) const;
    // Mounts the written archive with the reader and compares every member with its source.
    bool Verify(const std::string& archivePath, std::string* error) const;
    // The archive bytes that Write stores.
    bool Build(std::vector<uint8_t>* archive, std::string* error) const;

private:
    struct SNode;
    SNode* FindOrAddChild(SNode* parent, const std::string& name, bool isDirectory, std::string* error);

    SPackOptions m_Options;
    std::unique_ptr<SNode> m_pRoot;
};

}  // namespace vfspack

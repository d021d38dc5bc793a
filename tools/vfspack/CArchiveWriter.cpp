/*
 * Collects files into an in-memory tree, turns the tree into one archive image and checks the
 * result through the reader. AddFolder feeds the regular files it finds to AddFile, which walks or
 * creates the path with FindOrAddChild. Build flattens the tree into directory entries, encodes
 * file contents on worker threads, assigns offsets, and encodes the directory last because it
 * records the stored sizes. Write puts Build's bytes on disk, and Verify compares the mounted
 * archive with the same tree, so the tree must be filled before either is called.
 */
#include "tools/vfspack/CArchiveWriter.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <thread>

#include "tools/vfspack/LzmaAloneEncode.h"
#include "vfs/ArchiveFormat.h"
#include "vfs/CFileSystem.h"
#include "vfs/CExtensionList.h"
#include "vfs/LAchiverDecoder.h"
#include "vfs/LCryptoDecoder.h"

namespace vfspack {

using MelkVFS::SDirEntry;

// One file or folder of the tree: data is filled for files, children for folders, and the root is
// a folder with an empty name. The map keeps siblings in byte order, so the order in which files
// were added does not affect the archive.
struct CArchiveWriter::SNode {
    std::string name;
    bool isDirectory = false;
    std::vector<uint8_t> data;
    std::map<std::string, std::unique_ptr<SNode>> children;
};

namespace {

const unsigned kMaxEncodeThreads = 4;

// Appends v lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void AppendU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// What a member or the directory is stored as under the chosen filter.
class CEncoder {
public:
    // The selector gets the same scrambled block that Build writes into the archive, so packing
    // and reading choose members from one list. The options are held by reference and must outlive
    // the encoder.
    explicit CEncoder(const SPackOptions& options) : m_Options(options), m_Selector(options.settings) {
        if (options.filter == EFilter::Lzma && options.hasExtensionList) {
            m_Params = MelkVFS::CExtensionList::Build(options.extensions, options.settings.scramble);
            m_Selector.SetParams(m_Params.data(), static_cast<uint32_t>(m_Params.size()));
        }
    }

    const std::vector<uint8_t>& Params() const { return m_Params; }

    // name is null for the directory. False when the encoder fails.
    bool Encode(const char* name, const std::vector<uint8_t>& plain, std::vector<uint8_t>* stored) const {
        switch (m_Options.filter) {
        case EFilter::None:
            *stored = plain;
            return true;
        case EFilter::Xor: {
            // XOR is its own inverse, so the reader's Decode also encodes. The decoder is local to
            // the call, which keeps the worker threads from sharing one.
            MelkVFS::LCryptoDecoder xorer(m_Options.settings);
            stored->resize(plain.size());
            uint32_t size = static_cast<uint32_t>(plain.size());
            xorer.Decode(name, plain.data(), size, stored->data(), &size);
            return true;
        }
        case EFilter::Lzma:
            // A member the selector rejects is stored as it is; on reading, OpenMember asks the
            // same question and hands out the raw bytes.
            if (!m_Selector.IsApplicable(name)) {
                *stored = plain;
                return true;
            }
            return LzmaAloneEncode(plain, m_Options.lzmaPreset, stored);
        }
        return false;
    }

private:
    const SPackOptions& m_Options;
    MelkVFS::LAchiverDecoder m_Selector;  // decides membership exactly as the reader does
    std::vector<uint8_t> m_Params;
};

}  // namespace

CArchiveWriter::CArchiveWriter(const SPackOptions& options) : m_Options(options), m_pRoot(new SNode) {
    m_pRoot->isDirectory = true;
}

CArchiveWriter::~CArchiveWriter() = default;

// Returns the child called name, creating it when no sibling matches. Only a folder requested
// again as a folder is reused; a repeated file is an error. The tree keeps ownership of the
// returned node.
CArchiveWriter::SNode* CArchiveWriter::FindOrAddChild(SNode* parent, const std::string& name, bool isDirectory,
                                                      std::string* error) {
    if (name.empty() || name.size() > MelkVFS::kMaxNameLength || name.find('\\') != std::string::npos) {
        *error = "unusable name \"" + name + "\" (1 to 34 characters, no separators)";
        return nullptr;
    }
    // The map's own lookup minds case and would miss "Tex" beside "tex", so siblings are compared
    // one by one.
    for (auto& child : parent->children) {
        if (strcasecmp(child.first.c_str(), name.c_str()) != 0) continue;
        if (child.first != name) {
            *error = "\"" + name + "\" and \"" + child.first + "\" differ only in letter case";
            return nullptr;
        }
        if (child.second->isDirectory != isDirectory || !isDirectory) {
            *error = "\"" + name + "\" is added twice, or as both a file and a folder";
            return nullptr;
        }
        return child.second.get();
    }
    std::unique_ptr<SNode>& slot = parent->children[name];
    slot.reset(new SNode);
    slot->name = name;
    slot->isDirectory = isDirectory;
    return slot.get();
}

// Each path part but the last is taken as a folder: "a/b.txt" enters folder a, then adds file
// b.txt. An empty part, as in "a//b" or "a/", is refused by FindOrAddChild.
bool CArchiveWriter::AddFile(const std::string& path, std::vector<uint8_t> data, std::string* error) {
    SNode* node = m_pRoot.get();
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const bool last = slash == std::string::npos;
        const std::string name = path.substr(start, last ? std::string::npos : slash - start);
        node = FindOrAddChild(node, name, !last, error);
        if (!node) {
            *error = path + ": " + *error;
            return false;
        }
        if (last) break;
        start = slash + 1;
    }
    node->data = std::move(data);
    return true;
}

// Empty folders leave no entry, because folders come into being only through the paths of files.
bool CArchiveWriter::AddFolder(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        *error = folder + ": not a folder";
        return false;
    }
    std::vector<fs::path> files;
    // An error during the walk ends the loop and stays in ec, so the check below can tell an
    // aborted walk from a finished one.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) {
        *error = folder + ": " + ec.message();
        return false;
    }
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) {
            *error = file.string() + ": cannot be read";
            return false;
        }
        // The path is made relative so that the folder's own name stays out of the archive, and
        // generic_string supplies the '/' that AddFile splits on.
        if (!AddFile(fs::relative(file, folder).generic_string(), std::move(data), error)) return false;
    }
    return true;
}

bool CArchiveWriter::Build(std::vector<uint8_t>* archive, std::string* error) const {
    // Breadth-first: each folder's children form one run, appended when the folder is reached.
    std::vector<const SNode*> nodes{m_pRoot.get()};
    std::vector<SDirEntry> entries(1);
    // The list grows while it is walked. With folder a (holding x) and file b in the root, the
    // nodes become root, a, b, x: the root gets offset 1 and size 2, a gets offset 3 and size 1.
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SNode* node = nodes[i];
        // Zeroing first supplies the name's terminator, since FindOrAddChild admits at most 34 of
        // the field's 35 bytes.
        memset(&entries[i], 0, sizeof(SDirEntry));
        memcpy(entries[i].name, node->name.data(), node->name.size());
        entries[i].isDirectory = node->isDirectory ? 1 : 0;
        if (!node->isDirectory) continue;
        entries[i].size = static_cast<uint32_t>(node->children.size());
        entries[i].offset = node->children.empty() ? 0 : static_cast<uint32_t>(nodes.size());
        for (const auto& child : node->children) nodes.push_back(child.second.get());
        entries.resize(nodes.size());
    }

    CEncoder encoder(m_Options);
    // One slot per node: a worker writes only the slot whose index it drew from next, so the slots
    // need no lock. Folder slots stay empty.
    std::vector<std::vector<uint8_t>> stored(nodes.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() {
        for (size_t i; (i = next++) < nodes.size();) {
            if (!nodes[i]->isDirectory && !encoder.Encode(nodes[i]->name.c_str(), nodes[i]->data, &stored[i]))
                failed = true;
        }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown; the outer max still gives one
    // worker. Sixteen cores give four.
    const unsigned threads = std::max(1u, std::min(kMaxEncodeThreads, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    if (failed) {
        *error = "the LZMA encoder failed";
        return false;
    }

    uint64_t dataSize = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->isDirectory) continue;
        entries[i].offset = static_cast<uint32_t>(dataSize);
        entries[i].size = static_cast<uint32_t>(stored[i].size());
        dataSize += stored[i].size();
        // Past this point offsets no longer fit 32 bits. The sum stays above the limit, so the
        // size check below refuses the archive and the unfinished entries are never written.
        if (dataSize > 0xFFFFFFFFu) break;
    }
    std::vector<uint8_t> plainDirectory(entries.size() * sizeof(SDirEntry));
    memcpy(plainDirectory.data(), entries.data(), plainDirectory.size());
    std::vector<uint8_t> directory;
    // The null name marks the directory, just as LoadDirectory passes null when decoding it.
    if (!encoder.Encode(nullptr, plainDirectory, &directory)) {
        *error = "the LZMA encoder failed";
        return false;
    }

    const bool hasFilter = m_Options.filter != EFilter::None;
    const std::vector<uint8_t>& params = encoder.Params();
    // The directory starts at 24 without a filter, at 44 with XOR, and at 44 plus the parameter
    // block's length with LZMA.
    const uint64_t directoryOffset =
        sizeof(MelkVFS::SArchiveHeader) + (hasFilter ? MelkVFS::kFilterBlockSize + params.size() : 0);
    if (directoryOffset + directory.size() + dataSize > 0xFFFFFFFFu) {
        *error = "the archive would exceed 4 GiB";
        return false;
    }
    archive->assign(MelkVFS::kArchiveMagic, MelkVFS::kArchiveMagic + sizeof(MelkVFS::kArchiveMagic));
    archive->reserve(directoryOffset + directory.size() + dataSize);
    // These four values follow the magic in the field order of SArchiveHeader and complete its 24
    // bytes.
    AppendU32(archive, static_cast<uint32_t>(directoryOffset));
    AppendU32(archive, static_cast<uint32_t>(directory.size()));
    AppendU32(archive, hasFilter ? 1 : 0);
    AppendU32(archive, 0);
    if (hasFilter) {
        const GUID& id = m_Options.filter == EFilter::Lzma ? MelkVFS::kLzmaFilterId : MelkVFS::kCryptoFilterId;
        // The GUID goes out as its in-memory bytes because ReadFilterBlock reads it straight back
        // into a GUID.
        const uint8_t* idBytes = reinterpret_cast<const uint8_t*>(&id);
        archive->insert(archive->end(), idBytes, idBytes + sizeof(GUID));
        AppendU32(archive, static_cast<uint32_t>(params.size()));
        archive->insert(archive->end(), params.begin(), params.end());
    }
    archive->insert(archive->end(), directory.begin(), directory.end());
    // Must run in the same node order as the loop that assigned the offsets, or entries would
    // point at other members' bytes.
    for (size_t i = 0; i < nodes.size(); ++i) archive->insert(archive->end(), stored[i].begin(), stored[i].end());
    return true;
}

bool CArchiveWriter::Write(const std::string& archivePath, std::string* error) const {
    std::vector<uint8_t> archive;
    if (!Build(&archive, error)) return false;
    // The temporary file sits beside the target, so the rename stays within one folder and an
    // existing archive is left alone until the new one is complete.
    const std::string temporary = archivePath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        // Closing before the test flushes the buffer, so a late write error such as a full disk is
        // caught too.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            *error = temporary + ": cannot be written";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), archivePath.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = archivePath + ": cannot be replaced";
        return false;
    }
    return true;
}

bool CArchiveWriter::Verify(const std::string& archivePath, std::string* error) const {
    MelkVFS::CFileSystem fs;
    fs.SetFilterSettings(m_Options.settings);
    // Mount also returns S_OK for a folder or a path it cannot open, hence the separate IsArchive
    // test.
    if (fs.Mount(archivePath.c_str()) != S_OK || !fs.IsArchive()) {
        *error = archivePath + ": does not mount as an archive";
        return false;
    }
    std::vector<std::pair<std::string, const SNode*>> pending{{"", m_pRoot.get()}};
    while (!pending.empty()) {
        // Copied, not referenced, because pop_back destroys the element.
        const std::string prefix = pending.back().first;
        const SNode* node = pending.back().second;
        pending.pop_back();
        for (const auto& child : node->children) {
            const std::string path = prefix + child.first;
            if (child.second->isDirectory) {
                pending.emplace_back(path + "/", child.second.get());
                continue;
            }
            MelkVFS::CFile file;
            const std::vector<uint8_t>& data = child.second->data;
            // Sizes are compared first so that memcmp stays inside both buffers; empty members
            // skip it because their pointers may be null.
            if (fs.Open(path.c_str(), &file) != S_OK || file.GetSize() != data.size() ||
                (!data.empty() && memcmp(file.GetData(), data.data(), data.size()) != 0)) {
                *error = archivePath + ": member " + path + " does not read back";
                return false;
            }
        }
    }
    return true;
}

}  // namespace vfspack

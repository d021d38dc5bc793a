/*
 * Turns encoded picture bytes, or just a width and height, into DirectDraw surfaces kept in a list
 * of named records. Init has to run first, because request codes are resolved against the format
 * table it fills, and an empty table makes loading and creating return null. LoadTexture picks a
 * format and decodes into a library image; Add then creates the surface, copies the picture and
 * its mip levels in, and keeps the record or undoes everything. The image library works on a
 * single current image, so the order of Bind calls decides which picture is read. Reload repeats
 * the decode and fill on surfaces that already exist. Records belong to the manager until
 * ReleaseAll.
 */
#include "framework/CTexManager6.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstring>
#include <memory>

#include "framework/CLog.h"
#include "framework/PixelFormat.h"
#include "framework/TextureFileCheck.h"
#include "vfs/CFileSystem.h"

// An image name of the image library, deleted with the scope.
class TexImage {
public:
    TexImage() { ilGenImages(1, &name_); }
    ~TexImage() { ilDeleteImages(1, &name_); }
    // A copy would hold the same name, and both destructors would delete it.
    TexImage(const TexImage&) = delete;
    TexImage& operator=(const TexImage&) = delete;
    // Makes this the library's current image, which later size queries, scaling and
    // CopyImageToSurface act on.
    void Bind() const { ilBindImage(name_); }
    ILuint Get() const { return name_; }

private:
    ILuint name_ = 0;
};

namespace {

// Copies the format, as DirectDraw's pointer is good only during the callback. A format the
// classifier does not know still gets a row, with id 0.
HRESULT CALLBACK AddFormat(LPDDPIXELFORMAT format, LPVOID context) {
    auto* formats = static_cast<std::vector<TexFormat>*>(context);
    formats->push_back(TexFormat{ClassifyPixelFormat(format), *format});
    return D3DENUMRET_OK;
}

// Levels of a mip chain: halve while either side is above 2 (256 x 256 gives 7, down to 4 x 4).
DWORD MipLevels(DWORD width, DWORD height) {
    // The longer side sets the count: 256 x 64 gives 7 as well, the height reaching 0 on the way
    // without harm. 4 x 4 gives 1 and 2 x 2 gives 0; in both cases FillSurface writes the top
    // level alone.
    DWORD n = 0;
    while (width > 2 || height > 2) {
        ++n;
        width >>= 1;
        height >>= 1;
    }
    return n;
}

// Decodes a file that passed CheckTextureFile, telling the library its type: a guess could take
// another format's reader, and some of those never return on a few crafted bytes.
bool Decode(const TexImage& image, const std::string& name, const BYTE* data, DWORD size) {
    TextureFileType type;
    std::string error;
    if (!CheckTextureFile(name.c_str(), data, size, type, error)) {
        CLog::GetInstance()->Write(CLog::LEVEL_ERROR, "WARNING: texture " + name + " refused: " + error);
        return false;
    }
    // The image stays bound after a successful return; LoadTexture and Reload read its width and
    // height straight afterwards.
    image.Bind();
    return ilLoadL(type == TextureFileType::Dds ? IL_DDS : IL_JPG, data, ILuint(size)) == IL_TRUE;
}

// Selects level `level` of the bound image when the library has it at the surface's size.
bool SelectLevel(const TexImage& image, DWORD level, DWORD width, DWORD height) {
    // Level numbers count from the current image, so binding first goes back to the top image.
    // Without it a second call would count from the level selected before.
    image.Bind();
    return ilActiveMipmap(level) == IL_TRUE && ILuint(ilGetInteger(IL_IMAGE_WIDTH)) == width &&
           ILuint(ilGetInteger(IL_IMAGE_HEIGHT)) == height;
}

HRESULT SurfaceSize(IDirectDrawSurface4* surface, DWORD& width, DWORD& height) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT hr = surface->GetSurfaceDesc(&desc);
    width = desc.dwWidth;
    height = desc.dwHeight;
    return hr;
}

// Fills one mip level: the image's own level when it has one of the right size (building the
// chain once when it has none), otherwise the top image scaled down to the level's size.
HRESULT FillLevel(int format, const TexImage& image, DWORD level, IDirectDrawSurface4* surface, bool& built) {
    DWORD width = 0, height = 0;
    HRESULT hr = SurfaceSize(surface, width, height);
    if (hr < 0) return hr;
    // The caller shares one flag across the levels of a texture, so the chain is built at most
    // once even if several levels do not fit.
    if (!SelectLevel(image, level, width, height) && !built) {
        image.Bind();
        iluBuildMipmaps();
        built = true;
    }
    // Selected again because building the chain left the top image current; the copy reads
    // whichever level is current now.
    if (SelectLevel(image, level, width, height)) return CopyImageToSurface(format, surface);
    // Scaling works in place, so it is done on a copy: the decoded image must keep its full size
    // for the levels still to come.
    TexImage scaled;
    scaled.Bind();
    if (!ilCopyImage(image.Get()) || !iluScale(width, height, 1)) return E_FAIL;
    return CopyImageToSurface(format, surface);
}

// Accepts a half-built record: pointers that were never set are null and are skipped.
void ReleaseRecord(TexRecord* record) {
    if (record->texture) record->texture->Release();
    if (record->zbuffer) record->zbuffer->Release();
    if (record->surface) record->surface->Release();
    delete record;
}

}  // namespace

CTexManager6::~CTexManager6() { ReleaseAll(); }

// A null device is not an error: the call succeeds and leaves the present state untouched. Calling
// again with a device releases the existing textures before the format table is rebuilt.
HRESULT CTexManager6::Init(IDirectDraw4* directDraw, IDirect3DDevice3* device) {
    if (!device) return S_OK;
    if (m_bInitialized) ReleaseAll();
    // A new device (or display mode) may offer other formats: never keep the old rows.
    m_Formats.clear();
    // Both pointers are borrowed, with no reference taken, so the caller must keep the DirectDraw
    // object alive while textures are created here.
    m_pDD = directDraw;
    m_pDevice = device;
    m_pDevice->EnumTextureFormats(AddFormat, &m_Formats);
    m_bInitialized = true;
    return S_OK;
}

// Returns a row of m_Formats, not a format id. With opaque rows of 2, 4 and 2 bytes, request 100
// gives row 1, 101 gives row 0, 104 gives row 0 and 103 gives -1.
int CTexManager6::FindFormat(int request) const {
    const int count = int(m_Formats.size());
    auto hasAlpha = [&](int i) { return (m_Formats[i].format.dwFlags & DDPF_ALPHAPIXELS) != 0; };
    auto bytes = [&](int i) { return BytesPerPixel(m_Formats[i].id); };
    if (request < 100) {
        for (int i = 0; i < count; ++i) {
            if (m_Formats[i].id == request) return i;
        }
        return -1;
    }
    bool alpha;
    int wantBytes = 0;  // 0: the deepest or shallowest
    bool deepest = true;
    switch (request) {
    case 100: alpha = false; break;
    case 101: alpha = false; deepest = false; break;
    case 102: alpha = false; wantBytes = 4; break;
    case 103: alpha = false; wantBytes = 3; break;
    case 104: alpha = false; wantBytes = 2; break;
    case 200: alpha = true; break;
    case 201: alpha = true; deepest = false; break;
    case 202: alpha = true; wantBytes = 4; break;
    case 203: alpha = true; wantBytes = 2; break;
    default: return -1;
    }
    int best = -1;
    for (int i = 0; i < count; ++i) {
        // Alpha is judged by the device's own flags. Rows with no known pixel size are passed
        // over, since they cannot be ranked by depth.
        if (hasAlpha(i) != alpha || bytes(i) == 0) continue;
        if (wantBytes) {
            // On equal depth the row enumerated first wins, here and in the strict comparisons
            // below.
            if (bytes(i) == wantBytes) return i;
        } else if (best < 0 || (deepest ? bytes(i) > bytes(best) : bytes(i) < bytes(best))) {
            best = i;
        }
    }
    // An exact byte count that was not found is a failure; no nearest depth is substituted.
    return wantBytes ? -1 : best;
}

// Reports in levels how many mip levels FillSurface should write, 0 for a plain or unmipped
// surface. On failure the record may already hold a surface, which Add releases.
HRESULT CTexManager6::CreateSurface(TexRecord& record, DWORD& levels) {
    // record.format holds an id below 100, so this is an exact lookup and not a new choice by
    // depth.
    int row = FindFormat(int(record.format));
    if (row < 0 || !m_pDD) return DDERR_INVALIDPIXELFORMAT;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = record.width;
    desc.dwHeight = record.height;
    desc.ddpfPixelFormat = m_Formats[row].format;
    DWORD memoryCaps = record.memory == 1 ? DDSCAPS_VIDEOMEMORY : record.memory == 2 ? DDSCAPS_SYSTEMMEMORY : 0;
    levels = 0;
    if (record.flags & TEXFLAG_PLAIN) {
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memoryCaps;
    } else {
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE | memoryCaps;
        if (record.flags & TEXFLAG_RENDERTARGET) desc.ddsCaps.dwCaps |= DDSCAPS_3DDEVICE;
        if (record.flags & TEXFLAG_MIPMAP) {
            desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
            levels = MipLevels(record.width, record.height);
            desc.dwFlags |= DDSD_MIPMAPCOUNT;
            desc.dwMipMapCount = levels;
        }
        // DirectDraw's texture management excludes an explicit memory placement, so it is asked
        // for only when the record names neither video nor system memory.
        if (!memoryCaps) desc.ddsCaps.dwCaps2 |= DDSCAPS2_TEXTUREMANAGE;
    }
    HRESULT hr = m_pDD->CreateSurface(&desc, &record.surface, nullptr);
    if (hr < 0) {
        record.surface = nullptr;
        return hr;
    }
    if (record.flags & TEXFLAG_PLAIN) return S_OK;
    // The texture interface carries its own reference, which is why ReleaseRecord releases it
    // separately from the surface.
    hr = record.surface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&record.texture));
    if (hr < 0) record.texture = nullptr;
    return hr;
}

HRESULT CTexManager6::FillSurface(TexRecord& record, DWORD levels, const TexImage& image) {
    image.Bind();
    HRESULT hr = CopyImageToSurface(int(record.format), record.surface);
    if (hr < 0) return hr;
    bool built = false;
    IDirectDrawSurface4* level = record.surface;
    // The extra reference lets the loop treat the top surface like the attached ones: each pass
    // releases the level it leaves, and the record's own reference survives.
    level->AddRef();
    for (DWORD i = 1; i < levels && hr >= 0; ++i) {
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_MIPMAP;
        IDirectDrawSurface4* next = nullptr;
        hr = level->GetAttachedSurface(&caps, &next);
        level->Release();
        // Cleared so that leaving the loop on an error does not release the same level twice
        // below.
        level = nullptr;
        if (hr < 0) break;
        level = next;
        hr = FillLevel(int(record.format), image, i, level, built);
    }
    if (level) level->Release();
    return hr;
}

// Takes ownership of the record whatever the outcome. The returned pointer stays the manager's and
// is valid until ReleaseAll; growth of the list does not move records.
TexRecord* CTexManager6::Add(TexRecord* record, const TexImage* image) {
    std::unique_ptr<TexRecord> owned(record);
    DWORD levels = 0;
    if (CreateSurface(*record, levels) < 0 || (image && FillSurface(*record, levels, *image) < 0)) {
        // The smart pointer would free just the struct, so the interfaces gathered so far go
        // through ReleaseRecord.
        ReleaseRecord(owned.release());
        return nullptr;
    }
    m_Records.push_back(owned.release());
    return record;
}

TexRecord* CTexManager6::LoadTexture(const char* name, const void* data, DWORD size, int request, DWORD memory,
                                     DWORD flags, const TexSource& source) {
    int row = FindFormat(request);
    if (row < 0 || !name || !data) return nullptr;
    TexImage image;
    if (!Decode(image, name, static_cast<const BYTE*>(data), size)) return nullptr;
    auto record = std::make_unique<TexRecord>();
    record->source = source;
    record->width = DWORD(ilGetInteger(IL_IMAGE_WIDTH));
    record->height = DWORD(ilGetInteger(IL_IMAGE_HEIGHT));
    record->name = name;
    // Stores the id of the chosen row, not the request code: request 104 resolved to a
    // PIXFMT_R5G6B5 row stores 2. CreateSurface and CopyImageToSurface both need the id.
    record->format = DWORD(m_Formats[row].id);
    record->memory = memory;
    record->flags = flags;
    return Add(record.release(), &image);
}

// No pixels are written, and the record has no source, so Reload passes it by.
TexRecord* CTexManager6::CreateTexture(const char* name, DWORD width, DWORD height, int request, DWORD memory,
                                       DWORD flags) {
    int row = FindFormat(request);
    if (row < 0 || !name) return nullptr;
    auto* record = new TexRecord;
    record->name = name;
    record->format = DWORD(m_Formats[row].id);
    record->memory = memory;
    record->flags = flags;
    record->width = width;
    record->height = height;
    return Add(record, nullptr);
}

// The given surface serves only as a model for the depth format; a new z-buffer is created at the
// record's size. The old one goes first, so a later failure leaves the record without any.
HRESULT CTexManager6::AttachZBuffer(const char* name, IDirectDrawSurface4* surface) {
    TexRecord* record = Find(name);
    if (!record || !surface || !m_pDD) return E_FAIL;
    DDSURFACEDESC2 source{};
    source.dwSize = sizeof source;
    HRESULT hr = surface->GetSurfaceDesc(&source);
    if (hr < 0) return hr;
    if (record->zbuffer) {
        // Detached first: a z-buffer left attached would make the new attachment fail.
        record->surface->DeleteAttachedSurface(0, record->zbuffer);
        record->zbuffer->Release();
        record->zbuffer = nullptr;
    }
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.dwWidth = record->width;
    desc.dwHeight = record->height;
    desc.ddpfPixelFormat = source.ddpfPixelFormat;
    IDirectDrawSurface4* zbuffer = nullptr;
    hr = m_pDD->CreateSurface(&desc, &zbuffer, nullptr);
    if (hr < 0) return hr;
    hr = record->surface->AddAttachedSurface(zbuffer);
    if (hr < 0) {
        zbuffer->Release();
        return hr;
    }
    record->zbuffer = zbuffer;
    return S_OK;
}

HRESULT CTexManager6::Reload() {
    HRESULT result = S_OK;
    for (TexRecord* record : m_Records) {
        // Without a source (an empty target, redrawn by its user) the surface keeps what it has.
        if (!record->source.files) continue;
        // Must agree with the choice in CreateSurface, where plain wins over mipmap: flags 1 or 5
        // give a chain, flags 3 give none.
        DWORD levels = (record->flags & (TEXFLAG_MIPMAP | TEXFLAG_PLAIN)) == TEXFLAG_MIPMAP
                           ? MipLevels(record->width, record->height)
                           : 0;
        MelkVFS::CFile file;
        TexImage image;
        HRESULT hr = record->source.files->Open(record->source.file.c_str(), &file);
        // A loose file may have changed since: only an image of the surface's size refills it.
        if (hr >= 0)
            hr = Decode(image, record->name, file.GetData(), file.GetSize()) &&
                         DWORD(ilGetInteger(IL_IMAGE_WIDTH)) == record->width &&
                         DWORD(ilGetInteger(IL_IMAGE_HEIGHT)) == record->height
                     ? FillSurface(*record, levels, image)
                     : E_FAIL;
        if (hr < 0 && result >= 0) result = hr;
    }
    return result;
}

// With duplicate names the earliest record is found; later ones stay hidden but are still freed by
// ReleaseAll.
TexRecord* CTexManager6::Find(const char* name) const {
    if (!name) return nullptr;
    for (TexRecord* record : m_Records) {
        if (record->name == name) return record;
    }
    return nullptr;
}

// Adds no reference: a caller that keeps the interface beyond ReleaseAll needs its own. Null means
// an unknown name or a plain picture.
IDirect3DTexture2* CTexManager6::GetTexture(const char* name) const {
    TexRecord* r = Find(name);
    return r ? r->texture : nullptr;
}

IDirectDrawSurface4* CTexManager6::GetSurface(const char* name) const {
    TexRecord* r = Find(name);
    return r ? r->surface : nullptr;
}

DWORD CTexManager6::GetWidth(const char* name) const {
    TexRecord* r = Find(name);
    return r ? r->width : 0;
}

DWORD CTexManager6::GetHeight(const char* name) const {
    TexRecord* r = Find(name);
    return r ? r->height : 0;
}

// Pointers handed out earlier are invalid afterwards. The format table and the initialized flag
// stay, so new textures can be loaded without another Init.
HRESULT CTexManager6::ReleaseAll() {
    if (!m_bInitialized) return S_OK;
    for (TexRecord* record : m_Records) ReleaseRecord(record);
    m_Records.clear();
    return S_OK;
}

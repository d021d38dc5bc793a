// Owns every texture and picture surface: learns the device's texture formats, picks one per
// request code, decodes .dds and .jpg data held in memory, creates and fills the surfaces (with
// mip chains) and hands them out by name.
#pragma once

#include <vector>

#include "framework/TexRecord.h"

class TexImage;

struct TexFormat {
    int id;  // PixelFormatId, 0 for a format the classifier does not know
    DDPIXELFORMAT format;
};

class CTexManager6 {
public:
    CTexManager6() = default;
    ~CTexManager6();
    CTexManager6(const CTexManager6&) = delete;
    CTexManager6& operator=(const CTexManager6&) = delete;

    // Starts a fresh format table from the device's texture formats.
    HRESULT Init(IDirectDraw4* directDraw, IDirect3DDevice3* device);
    // Request codes: below 100 an exact PixelFormatId; 100-104 without alpha (deepest, shallowest,
    // 4, 3, 2 bytes); 200-203 with alpha (deepest, shallowest, 4, 2 bytes). -1 when none fits.
    int FindFormat(int request) const;
    // `data` is the encoded file; with a source naming where it came from, Reload reads it again.
    TexRecord* LoadTexture(const char* name, const void* data, DWORD size, int request, DWORD memory, DWORD flags,
                           const TexSource& source = TexSource());
    TexRecord* CreateTexture(const char* name, DWORD width, DWORD height, int request, DWORD memory, DWORD flags);
    HRESULT AttachZBuffer(const char* name, IDirectDrawSurface4* surface);
    // Reads every texture loaded from a source again and decodes it into its own surfaces, after
    // the device restored them: records, surfaces and texture interfaces keep their identity.
    // The first failure is returned; the other textures are refilled all the same.
    HRESULT Reload();

    TexRecord* Find(const char* name) const;
    IDirect3DTexture2* GetTexture(const char* name) const;
    IDirectDrawSurface4* GetSurface(const char* name) const;
    DWORD GetWidth(const char* name) const;
    DWORD GetHeight(const char* name) const;

    HRESULT ReleaseAll();

    const std::vector<TexFormat>& Formats() const { return m_Formats; }

private:
    HRESULT CreateSurface(TexRecord& record, DWORD& levels);
    HRESULT FillSurface(TexRecord& record, DWORD levels, const TexImage& image);
    // Creates the record's surface, fills it from the image when one is given and keeps the record;
    // on failure everything it took is released.
    TexRecord* Add(TexRecord* record, const TexImage* image);

    std::vector<TexFormat> m_Formats;
    std::vector<TexRecord*> m_Records;
    IDirect3DDevice3* m_pDevice = nullptr;
    IDirectDraw4* m_pDD = nullptr;
    bool m_bInitialized = false;
};

// The DirectX file interface: reads text `.x` files from memory into data objects that carry a
// template type, an optional name, their packed data and their children.
//
// Packed data is laid out member after member, little-endian, without padding: WORD 2 bytes,
// DWORD/SDWORD/FLOAT 4 (FLOAT is always handed out as 32-bit, whatever the file's float size),
// DOUBLE 8, CHAR/UCHAR/BYTE 1, STRING/CSTRING a `const char*` to text owned by the object;
// arrays are their elements back to back, template members are inlined.
#pragma once

#include "platform/wintypes.h"

typedef DWORD DXFILELOADOPTIONS;
#define DXFILELOAD_FROMFILE 0x00u
#define DXFILELOAD_FROMRESOURCE 0x01u
#define DXFILELOAD_FROMMEMORY 0x02u

typedef struct _DXFILELOADMEMORY {
    LPVOID lpMemory;
    DWORD dSize;
} DXFILELOADMEMORY, *LPDXFILELOADMEMORY;

#define DXFILE_ERROR(code) MAKE_HRESULT(1, 0x876, 850 + (code))
#define DXFILEERR_BADOBJECT DXFILE_ERROR(0)
#define DXFILEERR_BADVALUE DXFILE_ERROR(1)
#define DXFILEERR_BADTYPE DXFILE_ERROR(2)
#define DXFILEERR_NOTFOUND DXFILE_ERROR(5)
#define DXFILEERR_NOTDONEYET DXFILE_ERROR(6)
#define DXFILEERR_FILENOTFOUND DXFILE_ERROR(7)
#define DXFILEERR_BADFILETYPE DXFILE_ERROR(11)
#define DXFILEERR_BADFILEVERSION DXFILE_ERROR(12)
#define DXFILEERR_BADFILEFLOATSIZE DXFILE_ERROR(13)
#define DXFILEERR_BADFILE DXFILE_ERROR(15)
#define DXFILEERR_PARSEERROR DXFILE_ERROR(16)
#define DXFILEERR_NOTEMPLATE DXFILE_ERROR(17)
#define DXFILEERR_BADARRAYSIZE DXFILE_ERROR(18)
#define DXFILEERR_BADDATAREFERENCE DXFILE_ERROR(19)
#define DXFILEERR_NOMOREOBJECTS DXFILE_ERROR(21)
#define DXFILEERR_NOMOREDATA DXFILE_ERROR(22)
#define DXFILEERR_BADCACHEFILE DXFILE_ERROR(23)

struct IDirectXFileEnumObject;
struct IDirectXFileData;

// Any object met among a data object's children: a data object or a reference to one.
struct IDirectXFileObject : public IUnknown {
    // Copies the name with its terminator. A null buffer asks for the size needed (in *pdwBufLen);
    // a buffer that is too small fails with DXFILEERR_BADVALUE. An unnamed object has the name "".
    virtual HRESULT GetName(LPSTR pstrNameBuf, LPDWORD pdwBufLen) = 0;
    virtual HRESULT GetId(LPGUID pGuid) = 0;
};

struct IDirectXFileData : public IDirectXFileObject {
    // szMember null: the whole packed object; else one top-level member of its template.
    // The pointer stays valid while the object lives.
    virtual HRESULT GetData(LPCSTR szMember, DWORD* pcbSize, void** ppvData) = 0;
    virtual HRESULT GetType(const GUID** ppguid) = 0;
    // The children in file order, then DXFILEERR_NOMOREOBJECTS.
    virtual HRESULT GetNextObject(IDirectXFileObject** ppChildObj) = 0;
};

// A `{ Name }` child: resolves to the named data object defined earlier in the same file.
struct IDirectXFileDataReference : public IDirectXFileObject {
    virtual HRESULT Resolve(IDirectXFileData** ppDataObj) = 0;
};

struct IDirectXFileEnumObject : public IUnknown {
    // Top-level data objects in file order, then DXFILEERR_NOMOREOBJECTS; any other failure is a
    // syntax or layout error at the object that failed.
    virtual HRESULT GetNextDataObject(IDirectXFileData** ppDataObj) = 0;
};

struct IDirectXFile : public IUnknown {
    // Only memory sources are read: pvSource is a DXFILELOADMEMORY* with DXFILELOAD_FROMMEMORY
    // (the block is copied); other options fail with DXFILEERR_BADVALUE.
    virtual HRESULT CreateEnumObject(LPVOID pvSource, DXFILELOADOPTIONS dwLoadOptions,
                                     IDirectXFileEnumObject** ppEnumObj) = 0;
    // A text `.x` block of template declarations. The standard templates are known already; a
    // declaration of a known name with the same layout keeps the known type id, one with another
    // layout has its own declared id. A declaration of another layout under a known id is refused.
    virtual HRESULT RegisterTemplates(LPVOID pvData, DWORD cbSize) = 0;
};

typedef IDirectXFile* LPDIRECTXFILE;
typedef IDirectXFileEnumObject* LPDIRECTXFILEENUMOBJECT;
typedef IDirectXFileObject* LPDIRECTXFILEOBJECT;
typedef IDirectXFileData* LPDIRECTXFILEDATA;
typedef IDirectXFileDataReference* LPDIRECTXFILEDATAREFERENCE;

HRESULT DirectXFileCreate(LPDIRECTXFILE* lplpDirectXFile);

extern const IID IID_IDirectXFile;
extern const IID IID_IDirectXFileEnumObject;
extern const IID IID_IDirectXFileObject;
extern const IID IID_IDirectXFileData;
extern const IID IID_IDirectXFileDataReference;

// Type ids of the standard templates.
extern const GUID TID_DXFILEHeader;
extern const GUID TID_D3DRMVector;
extern const GUID TID_D3DRMCoords2d;
extern const GUID TID_D3DRMMatrix4x4;
extern const GUID TID_D3DRMColorRGBA;
extern const GUID TID_D3DRMColorRGB;
extern const GUID TID_D3DRMIndexedColor;
extern const GUID TID_D3DRMBoolean;
extern const GUID TID_D3DRMBoolean2d;
extern const GUID TID_D3DRMMaterialWrap;
extern const GUID TID_D3DRMTextureFilename;
extern const GUID TID_D3DRMMaterial;
extern const GUID TID_D3DRMMeshFace;
extern const GUID TID_D3DRMMeshFaceWraps;
extern const GUID TID_D3DRMMeshTextureCoords;
extern const GUID TID_D3DRMMeshMaterialList;
extern const GUID TID_D3DRMMeshNormals;
extern const GUID TID_D3DRMMeshVertexColors;
extern const GUID TID_D3DRMMesh;
extern const GUID TID_D3DRMFrameTransformMatrix;
extern const GUID TID_D3DRMFrame;
extern const GUID TID_D3DRMFloatKeys;
extern const GUID TID_D3DRMTimedFloatKeys;
extern const GUID TID_D3DRMAnimationKey;
extern const GUID TID_D3DRMAnimationOptions;
extern const GUID TID_D3DRMAnimation;
extern const GUID TID_D3DRMAnimationSet;

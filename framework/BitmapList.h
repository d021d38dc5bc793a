// The process-wide list of bitmaps named by the meshes' texture file names: each name is looked
// up as a bitmap resource of the executable or a .bmp file on the media search path and kept
// until the mesh that named it goes away.
#pragma once

#include "platform/ddraw.h"
#include "platform/win32.h"

struct BitmapEntry {
    char name[84];
    HBITMAP bitmap;
    BitmapEntry* prev;
    BitmapEntry* next;
};

extern BitmapEntry* g_pBitmapList;  // newest first
extern const char g_szMediaFolder[];

// S_OK when an entry of that name (ignoring case) exists or was loaded; names longer than the
// entry's 83 characters are cut.
HRESULT AddBitmap(const char* name);
HRESULT RemoveBitmap(const char* name);
BitmapEntry* FindBitmap(const char* name);
HRESULT LoadBitmapFile(BitmapEntry* entry);
// The first candidate that is a regular file: the name, "D3DPATH\name", then the registry's
// samples folders. Only relative names without ".." or a drive are searched; a candidate that does
// not fit the buffer is skipped.
HRESULT FindMediaFile(const char* name, char* path, size_t pathSize, const char* subFolder);
bool FileExists(const char* path);

// Bitmaps loaded from .bmp files, and the stock brush a window class asks for.
#include <SDL.h>

#include "platform/win32_internal.h"

namespace win32 {
namespace {

class BitmapObject : public KernelObject {
public:
    explicit BitmapObject(SDL_Surface* surface) : KernelObject(ObjectType::Bitmap), m_surface(surface) {}
    ~BitmapObject() override { SDL_FreeSurface(m_surface); }

private:
    SDL_Surface* m_surface;
};

// Stock objects are never deleted; their handles only have to be distinct and stable.
char g_blackBrush;

}  // namespace
}  // namespace win32

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags) {
    if (!name || type != IMAGE_BITMAP) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!(flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // the executable carries no resources
        return nullptr;
    }
    SDL_Surface* surface = SDL_LoadBMP(PlatformResolvePath(name).c_str());
    if (!surface) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return win32::AddHandle(std::make_shared<win32::BitmapObject>(surface));
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == &win32::g_blackBrush) return TRUE;
    if (!win32::FindHandle(object, win32::ObjectType::Bitmap)) return FALSE;
    return win32::RemoveHandle(object) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int object) { return object == BLACK_BRUSH ? &win32::g_blackBrush : nullptr; }

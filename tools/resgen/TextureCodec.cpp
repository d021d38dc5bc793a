/*
 * Converts between the float pictures and image files by way of DevIL. DevIL works on whichever
 * image is currently bound, so each public function first creates a scoped image, which binds
 * itself, and then uploads, loads or saves through it. The scoped image must outlive any use of
 * the pixel data DevIL hands out.
 */
#include "tools/resgen/TextureCodec.h"

#include <IL/il.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace resgen {
namespace {

// One DevIL image for the caller's work, deleted on every path.
class ScopedIlImage {
public:
    ScopedIlImage() {
        static std::once_flag once;
        // The library setup is global and runs once per process; generating and binding happen for
        // every object.
        std::call_once(once, [] {
            ilInit();
            ilEnable(IL_ORIGIN_SET);
            ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
            ilEnable(IL_FILE_OVERWRITE);
        });
        ilGenImages(1, &id_);
        ilBindImage(id_);
    }
    ~ScopedIlImage() { ilDeleteImages(1, &id_); }
    ScopedIlImage(const ScopedIlImage&) = delete;
    ScopedIlImage& operator=(const ScopedIlImage&) = delete;

private:
    ILuint id_ = 0;
};

// The picture as an opaque RGB image of the bound DevIL name.
bool Upload(const TextureImage& image) {
    std::vector<uint8_t> bytes = image.ToRgb();
    if (!ilTexImage(image.Width(), image.Height(), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, bytes.data()))
        return false;
    // Declares that the rows run from the top down, so that the saved picture is not flipped.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    return true;
}

// "Sky.JPG" gives "jpg". A name without a dot is taken whole, because npos + 1 wraps to 0. An
// unknown extension leaves DevIL to work out the type from the data.
ILenum TypeOf(const std::string& name) {
    std::string ext = name.substr(name.find_last_of('.') + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == "dds") return IL_DDS;
    if (ext == "jpg" || ext == "jpeg") return IL_JPG;
    if (ext == "png") return IL_PNG;
    return IL_TYPE_UNKNOWN;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TextureImage& image, int quality) {
    ScopedIlImage il;
    if (!Upload(image)) return {};
    ilSetInteger(IL_JPG_QUALITY, quality);
    // Three bytes a pixel bounds any JPEG of a real picture at these qualities.
    std::vector<uint8_t> out(static_cast<size_t>(image.Width()) * image.Height() * 3 + 4096);
    // Returns the number of bytes written, or 0 on failure; the buffer is then cut to that size.
    ILuint size = ilSaveL(IL_JPG, out.data(), static_cast<ILuint>(out.size()));
    if (size == 0) return {};
    out.resize(size);
    return out;
}

bool SavePng(const TextureImage& image, const std::string& path) {
    ScopedIlImage il;
    return Upload(image) && ilSave(IL_PNG, path.c_str());
}

bool DecodePicture(const std::vector<uint8_t>& file, const std::string& name, TextureImage& out) {
    ScopedIlImage il;
    if (file.empty() || !ilLoadL(TypeOf(name), file.data(), static_cast<ILuint>(file.size()))) return false;
    // After this a pixel is four bytes whatever the file held, which the offsets below rely on.
    if (!ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) return false;
    int w = ilGetInteger(IL_IMAGE_WIDTH), h = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILubyte* data = ilGetData();
    // The pointer belongs to the bound image, so the pixels are copied out before `il` is
    // destroyed.
    if (w <= 0 || h <= 0 || !data) return false;
    out = TextureImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const ILubyte* p = data + (static_cast<size_t>(y) * w + x) * 4;
            out.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        }
    return true;
}

}  // namespace resgen

// The texture manager over the graphics layer: format choice, decoding .dds and .jpg data into
// surfaces with their row order, mip chains, lookups, z-buffers and reloading in place.
#include <gtest/gtest.h>

#include <IL/il.h>
#include <IL/ilu.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "ImageFixtures.h"
#include "TestDevice.h"
#include "framework/CTexManager6.h"
#include "framework/PixelFormat.h"
#include "framework/TextureFileCheck.h"
#include "platform/gfx_testing.h"
#include "vfs/CFileSystem.h"

namespace {

using testing_device::Display;
using testing_device::ReadPixel;

// Leaving out `a` gives a format without the alpha flag; a nonzero mask sets the flag too, as
// classification needs both for an alpha format.
DDPIXELFORMAT Rgb(DWORD bits, DWORD r, DWORD g, DWORD b, DWORD a = 0) {
    return fixtures::PixelFormat(DDPF_RGB | (a ? DDPF_ALPHAPIXELS : 0), bits, r, g, b, a);
}

const DDPIXELFORMAT kR5G6B5 = Rgb(16, 0xF800, 0x07E0, 0x001F);
const DDPIXELFORMAT kA1R5G5B5 = Rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
const DDPIXELFORMAT kA4R4G4B4 = Rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
const DDPIXELFORMAT kX8R8G8B8 = Rgb(32, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kX8B8G8R8 = Rgb(32, 0xFF, 0xFF00, 0xFF0000);
const DDPIXELFORMAT kA8R8G8B8 = Rgb(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
const DDPIXELFORMAT kR8G8B8 = Rgb(24, 0xFF0000, 0xFF00, 0xFF);
const DDPIXELFORMAT kUnknown = Rgb(32, 0x3FF00000, 0xFFC00, 0x3FF);  // 10 bits a channel

// Initialises the image library once around the whole run, since both the manager and
// `fixtures::MakeJpeg` depend on it.
class ImageLibrary : public testing::Environment {
public:
    void SetUp() override {
        ilInit();
        iluInit();
    }
    void TearDown() override { ilShutDown(); }
};
// A namespace-scope variable is set before `main`, so the environment is registered before the
// tests start. The framework owns the object and deletes it.
const auto* const g_imageLibrary = testing::AddGlobalTestEnvironment(new ImageLibrary);

// Devices offer the given texture formats (the default ones when empty) while it lives.
class FormatProfile {
public:
    // The profile is global, so an object of this type must exist before the Display that is to
    // see it. An empty list keeps the default formats, and the destructor puts the default profile
    // back for whatever runs next.
    explicit FormatProfile(const std::vector<DDPIXELFORMAT>& formats) {
        PlatformGfxProfile profile = PlatformDefaultGfxProfile();
        if (!formats.empty()) profile.textureFormats = formats;
        PlatformSetGfxProfile(profile);
    }
    ~FormatProfile() { PlatformSetGfxProfile(PlatformDefaultGfxProfile()); }
};

// A request is either a pixel format id or a number that describes the wanted kind, and the answer
// is a row of the enumerated table or -1. Offered X8R8G8B8 and R5G6B5, 104 finds the two-byte row
// 1, 103 finds nothing as neither has three bytes, and 200 finds nothing as neither has alpha.
TEST(TexManagerFormats, FindFormat) {
    struct Case {
        std::vector<DDPIXELFORMAT> formats;
        std::vector<std::pair<int, int>> requests;  // request, row
    };
    const Case cases[] = {
        // The first alpha row, not row 0, is the deepest with alpha when every alpha row has 2 bytes.
        {{kR5G6B5, kA1R5G5B5, kA4R4G4B4}, {{200, 1}, {201, 1}, {203, 1}, {202, -1}, {100, 0}, {1, 2}}},
        {{kX8R8G8B8, kR5G6B5}, {{101, 1}, {100, 0}, {102, 0}, {104, 1}, {103, -1}, {200, -1}, {2, 1}}},
        {{kA8R8G8B8, kA4R4G4B4}, {{101, -1}, {100, -1}, {200, 0}, {201, 1}, {202, 0}, {203, 1}}},
        // Ties go to the earliest row; an unknown format is found only by request 0.
        {{kUnknown, kX8R8G8B8, kX8B8G8R8, kR8G8B8}, {{0, 0}, {100, 1}, {101, 3}, {102, 1}, {103, 3}, {9, 2}}},
        {{}, {{150, -1}, {99, -1}, {204, -1}, {-5, -1}, {0, -1}, {10, 6}}},
    };
    for (const Case& c : cases) {
        // The order of these locals matters: the profile is set before the display enumerates, and
        // destruction runs backwards, so manager and display are gone before the default profile
        // returns.
        FormatProfile profile(c.formats);
        auto display = std::make_unique<Display>();
        ASSERT_TRUE(display->Ok()) << display->Error();
        CTexManager6 manager;
        EXPECT_EQ(manager.FindFormat(200), -1);  // nothing enumerated yet
        manager.Init(display->DirectDraw(), display->Device());
        for (auto [request, row] : c.requests) EXPECT_EQ(manager.FindFormat(request), row) << "request " << request;
        // A second Init starts the table afresh.
        size_t rows = manager.Formats().size();
        manager.Init(display->DirectDraw(), display->Device());
        EXPECT_EQ(manager.Formats().size(), rows);
    }
}

// Gives each test a fresh display and an initialised manager. `manager` is declared after
// `display` and is therefore destroyed before it.
class TexManagerTest : public testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<Display>();
        ASSERT_TRUE(display->Ok()) << display->Error();
        manager.Init(display->DirectDraw(), display->Device());
    }
    // Loads from memory without naming a source, so such a record cannot be refilled by `Reload`.
    TexRecord* Load(const char* name, const std::vector<uint8_t>& data, int request, DWORD flags = 0) {
        return manager.LoadTexture(name, data.data(), DWORD(data.size()), request, 0, flags);
    }
    // The mip levels of a record's surface, top first (references released).
    std::vector<IDirectDrawSurface4*> Levels(TexRecord* record) {
        // Follows the chain from each level to the next smaller one until no mipmap is attached. A
        // surface without mip levels gives a list of one. The pointers are borrowed and hold as
        // long as the record's surface does.
        std::vector<IDirectDrawSurface4*> levels{record->surface};
        for (;;) {
            DDSCAPS2 caps{};
            caps.dwCaps = DDSCAPS_MIPMAP;
            IDirectDrawSurface4* next = nullptr;
            if (levels.back()->GetAttachedSurface(&caps, &next) < 0) break;
            next->Release();  // the chain keeps it
            levels.push_back(next);
        }
        return levels;
    }

    std::unique_ptr<Display> display;
    CTexManager6 manager;
};

// Two colours: the top half red, the bottom half blue (ARGB, alpha 0x80 where the file has alpha).
uint32_t TopRed(int, int y, int level) { return (y < (8 >> level) ? 0x80FF0000u : 0x800000FFu) + 0x1000u * level; }

// `TopRed` changes colour at row 8 >> level, so a 16-row picture is red in rows 0 to 7 and blue
// below. Reading row 0 and row 15 therefore shows whether the rows arrived upside down.
TEST_F(TexManagerTest, DdsRowsArriveTopFirstWithAndWithoutAlpha) {
    TexRecord* alpha = Load("alpha", fixtures::MakeDds(16, 16, 1, true, TopRed), 200);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->format, DWORD(PIXFMT_A8R8G8B8));
    EXPECT_EQ(alpha->width, 16u);
    DWORD top = 0, bottom = 0;
    ASSERT_TRUE(ReadPixel(alpha->surface, 3, 0, top));
    ASSERT_TRUE(ReadPixel(alpha->surface, 3, 15, bottom));
    EXPECT_EQ(top, 0x80FF0000u);
    EXPECT_EQ(bottom, 0x800000FFu);

    // This file has no alpha channel, and request 104 puts it into 16 bits: full red becomes
    // 0xF800 and full blue 0x001F.
    TexRecord* opaque = Load("opaque", fixtures::MakeDds(16, 16, 1, false, TopRed), 104);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->format, DWORD(PIXFMT_R5G6B5));
    ASSERT_TRUE(ReadPixel(opaque->surface, 0, 0, top));
    ASSERT_TRUE(ReadPixel(opaque->surface, 0, 15, bottom));
    EXPECT_EQ(top, 0xF800u);
    EXPECT_EQ(bottom, 0x001Fu);
    // Into a format with alpha an opaque picture stays opaque.
    TexRecord* converted = Load("converted", fixtures::MakeDds(16, 16, 1, false, TopRed), 203);
    ASSERT_NE(converted, nullptr);
    ASSERT_TRUE(ReadPixel(converted->surface, 0, 0, top));
    // 0x8000 is the single alpha bit, set because the source is opaque, and 0x7C00 is red 31 <<
    // 10.
    EXPECT_EQ(top, 0x8000u | 0x7C00u);
}

// JPEG is lossy, so the rows are read away from the colour change at row 8 and the channels are
// checked against limits, not exact values.
TEST_F(TexManagerTest, JpegRowsArriveTopFirst) {
    TexRecord* r = Load("jpeg", fixtures::MakeJpeg(16, 16, TopRed), 102);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->format, DWORD(PIXFMT_X8R8G8B8));
    DWORD top = 0, bottom = 0;
    ASSERT_TRUE(ReadPixel(r->surface, 8, 1, top));
    ASSERT_TRUE(ReadPixel(r->surface, 8, 14, bottom));
    EXPECT_GE((top >> 16) & 0xFF, 0xF0u);
    EXPECT_LE(top & 0xFF, 0x10u);
    EXPECT_GE(bottom & 0xFF, 0xF0u);
    EXPECT_LE((bottom >> 16) & 0xFF, 0x10u);
}

// Every pixel of a surface equals the value, within `tolerance` in each byte.
void ExpectFilled(IDirectDrawSurface4* surface, DWORD expected, int tolerance, const char* what) {
    std::vector<DWORD> pixels;
    DWORD width = 0, height = 0;
    ASSERT_TRUE(testing_device::ReadPixels(surface, pixels, width, height));
    ASSERT_FALSE(pixels.empty());
    // Compares byte by byte, so that a small difference in one channel cannot carry into the next.
    // The fatal assertion stops at the first bad pixel, which keeps a wrong level from printing
    // one message for each of its pixels.
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int b = 0; b < 32; b += 8) {
            int d = int((pixels[i] >> b) & 0xFF) - int((expected >> b) & 0xFF);
            ASSERT_LE(d < 0 ? -d : d, tolerance)
                << what << " at " << i % width << ", " << i / width << ": " << std::hex << pixels[i];
        }
    }
}

// The sides are 256, 128, 64, 32, 16, 8 and 4: the chain ends at 4 x 4, not at 1 x 1.
TEST_F(TexManagerTest, MipChainOf256IsSevenLevelsAllFilled) {
    auto solid = [](int, int, int) { return 0x00C08040u; };
    TexRecord* r = Load("jpeg mips", fixtures::MakeJpeg(256, 256, solid), 102, TEXFLAG_MIPMAP);
    ASSERT_NE(r, nullptr);
    std::vector<IDirectDrawSurface4*> levels = Levels(r);
    ASSERT_EQ(levels.size(), 7u);
    DDSURFACEDESC2 last{};
    last.dwSize = sizeof last;
    levels.back()->GetSurfaceDesc(&last);
    EXPECT_EQ(last.dwWidth, 4u);
    EXPECT_EQ(last.dwHeight, 4u);
    // The source colour has alpha 0, but a JPEG carries none, so the unused top byte is expected
    // to be 0xFF. The tolerance of 4 covers the compression loss.
    for (IDirectDrawSurface4* level : levels) ExpectFilled(level, 0xFFC08040u, 4, "jpeg level");
}

TEST_F(TexManagerTest, StoredDdsLevelsAreUsedAndMissingOnesBuilt) {
    // Level i of the file is tinted 0x1000 * i; a file with all five levels keeps every tint.
    auto tinted = [](int, int, int level) { return 0x80204000u + 0x1000u * level; };
    TexRecord* full = Load("full", fixtures::MakeDds(64, 64, 5, true, tinted), 202, TEXFLAG_MIPMAP);
    ASSERT_NE(full, nullptr);
    std::vector<IDirectDrawSurface4*> levels = Levels(full);
    ASSERT_EQ(levels.size(), 5u);
    // Exact values are expected: level 4, for example, must hold 0x80204000 + 0x4000 = 0x80208000.
    // A level scaled down from the top would hold 0x80204000 instead.
    for (size_t i = 0; i < levels.size(); ++i) ExpectFilled(levels[i], 0x80204000u + 0x1000u * DWORD(i), 0, "stored");

    // Two stored levels: the rest are built from the picture, none is left undefined.
    TexRecord* partial = Load("partial", fixtures::MakeDds(64, 64, 2, true, tinted), 202, TEXFLAG_MIPMAP);
    ASSERT_NE(partial, nullptr);
    levels = Levels(partial);
    ASSERT_EQ(levels.size(), 5u);
    // The built levels carry the tint of the top level, 0x80204000, and not the 0x80205000 of
    // level 1, so they come from the full picture and not from the last stored level. Scaling may
    // round by 1.
    ExpectFilled(levels[0], 0x80204000u, 0, "top");
    ExpectFilled(levels[1], 0x80205000u, 0, "stored level");
    for (size_t i = 2; i < levels.size(); ++i) ExpectFilled(levels[i], 0x80204000u, 1, "built level");
}

// `CopyImageToSurface` takes no image argument: it reads the image currently bound in the image
// library, so each case binds its own first. Both refusals must happen before anything is written.
TEST_F(TexManagerTest, CopyRefusesUnknownFormatsAndSmallerImages) {
    TexRecord* r = Load("target", fixtures::MakeDds(16, 16, 1, true, TopRed), 200);
    ASSERT_NE(r, nullptr);
    auto small = fixtures::MakeDds(8, 8, 1, true, [](int, int, int) { return 0x12345678u; });
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    ASSERT_EQ(ilLoadL(IL_TYPE_UNKNOWN, small.data(), ILuint(small.size())), IL_TRUE);
    EXPECT_LT(CopyImageToSurface(PIXFMT_A8R8G8B8, r->surface), 0);  // 8 x 8 into 16 x 16
    ilDeleteImages(1, &image);
    // The size fits this time, so the next refusal is due to the format id alone.
    auto same = fixtures::MakeDds(16, 16, 1, true, [](int, int, int) { return 0x12345678u; });
    ilGenImages(1, &image);
    ilBindImage(image);
    ASSERT_EQ(ilLoadL(IL_TYPE_UNKNOWN, same.data(), ILuint(same.size())), IL_TRUE);
    EXPECT_LT(CopyImageToSurface(PIXFMT_UNKNOWN, r->surface), 0);
    DWORD top = 0;
    ASSERT_TRUE(ReadPixel(r->surface, 0, 0, top));
    EXPECT_EQ(top, 0x80FF0000u);  // neither copy wrote
    // The same image and surface succeed once a known format is given.
    EXPECT_EQ(CopyImageToSurface(PIXFMT_A8R8G8B8, r->surface), S_OK);
    ASSERT_TRUE(ReadPixel(r->surface, 0, 0, top));
    EXPECT_EQ(top, 0x12345678u);
    ilDeleteImages(1, &image);
}

// Names are matched with their case and need not be unique. A lookup of an unknown name gives null
// or 0.
TEST_F(TexManagerTest, LookupsPlainPicturesAndFailures) {
    auto data = fixtures::MakeDds(8, 8, 1, false, TopRed);
    // A plain picture has a surface but no texture interface, so `GetTexture` gives null although
    // the record exists.
    TexRecord* first = Load("picture", data, 8, TEXFLAG_PLAIN);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.GetTexture("picture"), nullptr);
    EXPECT_EQ(manager.GetSurface("picture"), first->surface);
    EXPECT_EQ(manager.GetWidth("picture"), 8u);
    // Loading a name again makes another record; the earlier one stays and keeps answering
    // lookups.
    TexRecord* second = Load("picture", data, 200);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager.Find("picture"), first);  // the first of a name is found
    EXPECT_NE(second->texture, nullptr);
    EXPECT_EQ(manager.Find("Picture"), nullptr);
    EXPECT_EQ(manager.GetWidth("unknown"), 0u);
    EXPECT_EQ(manager.GetHeight("unknown"), 0u);
    EXPECT_EQ(manager.GetTexture("unknown"), nullptr);

    // These loads fail for different reasons: data that is no picture, a request number outside
    // the known ones, and a format id for which the device has no row.
    const std::vector<uint8_t> junk(64, 7);
    EXPECT_EQ(Load("junk", junk, 200), nullptr);
    EXPECT_EQ(Load("no format", data, 150), nullptr);
    EXPECT_EQ(Load("unknown id", data, 0), nullptr);  // the default formats have no unknown row
    EXPECT_EQ(manager.Find("junk"), nullptr);
}

TEST_F(TexManagerTest, RenderTargetGetsItsOwnZBufferAgainAndAgain) {
    // No texture of this name exists yet, so there is nothing to attach to.
    EXPECT_EQ(manager.AttachZBuffer("render", display->ZBuffer()), E_FAIL);
    TexRecord* target = manager.CreateTexture("render", 32, 16, 10, 1, TEXFLAG_RENDERTARGET);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->width, 32u);
    EXPECT_NE(target->texture, nullptr);
    ASSERT_EQ(manager.AttachZBuffer("render", display->ZBuffer()), S_OK);
    IDirectDrawSurface4* firstZ = target->zbuffer;
    ASSERT_NE(firstZ, nullptr);
    // Attaching again to the same target must succeed and leave it with a z-buffer.
    EXPECT_EQ(manager.AttachZBuffer("render", display->ZBuffer()), S_OK);
    EXPECT_NE(target->zbuffer, nullptr);
    // No format answers to request 99, so no record is made.
    EXPECT_EQ(manager.CreateTexture("none", 32, 16, 99, 1, 0), nullptr);
}

// Zeroes every level of a surface, as a lost surface comes back.
void Wipe(const std::vector<IDirectDrawSurface4*>& levels) {
    for (IDirectDrawSurface4* level : levels) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        ASSERT_EQ(level->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), S_OK);
        const DWORD bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
        // Clears just the pixels of each row and steps by the pitch, leaving any padding between
        // the rows alone.
        for (DWORD y = 0; y < desc.dwHeight; ++y)
            std::memset(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch, 0, desc.dwWidth * bytes);
        level->Unlock(nullptr);
    }
}

// Textures loaded from files of a mounted folder, whose files a test may change or remove.
class TexManagerReloadTest : public TexManagerTest {
protected:
    void SetUp() override {
        TexManagerTest::SetUp();
        // `mkdtemp` writes the final name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/texreloadXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(files.Mount(dir.c_str()), S_OK);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& file, const std::vector<uint8_t>& data) {
        // The stream is a temporary: it truncates an existing file on opening and is closed at the
        // end of the statement, so the data is written out before the next step reads it.
        std::ofstream(dir + "/" + file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    }
    // Unlike `Load`, this hands the manager a source, the file system and the name within it, from
    // which `Reload` can read the file again. The source holds a pointer to `files`, so reloading
    // needs that object alive.
    TexRecord* LoadFile(const std::string& file, int request, DWORD flags) {
        MelkVFS::CFile opened;
        if (files.Open(file.c_str(), &opened) < 0) return nullptr;
        return manager.LoadTexture(file.c_str(), opened.GetData(), opened.GetSize(), request, 0, flags,
                                   TexSource{&files, file});
    }
    // Every level's pixels as RGBA8, top level first.
    std::vector<std::vector<uint8_t>> Pixels(TexRecord* record) {
        // Reading as RGBA8 makes the copies comparable with `==`, whatever format the surface has.
        std::vector<std::vector<uint8_t>> levels;
        for (IDirectDrawSurface4* level : Levels(record)) {
            int w = 0, h = 0;
            levels.emplace_back();
            EXPECT_TRUE(PlatformReadSurfacePixels(level, &w, &h, &levels.back()));
        }
        return levels;
    }

    std::string dir;
    MelkVFS::CFileSystem files;
};

// The records cover an alpha DDS and a JPEG, both with mip levels, and a plain picture. Each is
// copied, wiped and then refilled by one `Reload`.
TEST_F(TexManagerReloadTest, RefillsTheSameSurfacesFromTheirFiles) {
    Write("mips.dds", fixtures::MakeDds(16, 16, 1, true, TopRed));
    Write("photo.jpg", fixtures::MakeJpeg(16, 16, TopRed));
    Write("plain.dds", fixtures::MakeDds(8, 8, 1, false, TopRed));
    std::vector<TexRecord*> records = {LoadFile("mips.dds", 200, TEXFLAG_MIPMAP), LoadFile("photo.jpg", 102, TEXFLAG_MIPMAP),
                                       LoadFile("plain.dds", 104, TEXFLAG_PLAIN)};
    std::vector<std::vector<std::vector<uint8_t>>> loaded;
    std::vector<IDirectDrawSurface4*> surfaces;
    std::vector<IDirect3DTexture2*> textures;
    for (TexRecord* r : records) {
        ASSERT_NE(r, nullptr);
        loaded.push_back(Pixels(r));
        surfaces.push_back(r->surface);
        textures.push_back(r->texture);
        Wipe(Levels(r));
        // Without this check the comparison after the reload would prove nothing, as the old
        // pixels might still be there.
        ASSERT_NE(Pixels(r), loaded.back()) << r->name << ": the wipe changed nothing";
    }
    // Nothing of a file is kept: the refill reads it again.
    Write("mips.dds", fixtures::MakeDds(16, 16, 1, true, [](int x, int y, int l) { return TopRed(x, 15 - y, l); }));
    // By now mips.dds holds the picture upside down, so its first row has the colour of the old
    // row 15.
    ASSERT_EQ(manager.Reload(), S_OK);
    for (size_t i = 0; i < records.size(); ++i) {
        TexRecord* r = records[i];
        // Pointers that callers took before the reload must stay valid, so the record, its surface
        // and its texture all have to be the same objects as before.
        EXPECT_EQ(manager.Find(r->name.c_str()), r);
        EXPECT_EQ(r->surface, surfaces[i]);
        EXPECT_EQ(r->texture, textures[i]);
        // Record 0 is left out because its file was changed on purpose; its new content is checked
        // below.
        if (i > 0) {
            EXPECT_EQ(Pixels(r), loaded[i]) << r->name;
        }
    }
    DWORD top = 0;
    ASSERT_TRUE(ReadPixel(records[0]->surface, 0, 0, top));
    EXPECT_EQ(top, 0x800000FFu) << "the file as it is now, bottom half blue on top";
}

// One bad record must not stop the others: `Reload` reports a failure, yet kept.dds is refilled.
// The record loaded from memory has no source and stays wiped like the two whose files no longer
// serve.
TEST_F(TexManagerReloadTest, AFileGoneOrOfAnotherSizeFailsAndTheOthersAreRefilled) {
    Write("gone.dds", fixtures::MakeDds(16, 16, 1, true, TopRed));
    Write("resized.dds", fixtures::MakeDds(16, 16, 1, true, TopRed));
    Write("kept.dds", fixtures::MakeDds(16, 16, 1, true, TopRed));
    TexRecord* gone = LoadFile("gone.dds", 200, 0);
    TexRecord* resized = LoadFile("resized.dds", 200, 0);
    TexRecord* kept = LoadFile("kept.dds", 200, 0);
    TexRecord* memory = Load("memory", fixtures::MakeDds(16, 16, 1, true, TopRed), 200);
    ASSERT_TRUE(gone && resized && kept && memory);
    for (TexRecord* r : {gone, resized, kept, memory}) Wipe(Levels(r));
    std::filesystem::remove(dir + "/gone.dds");
    // The surface is still 16 x 16. Since the surfaces are kept on a reload, a file of 32 x 32 no
    // longer belongs to it.
    Write("resized.dds", fixtures::MakeDds(32, 32, 1, true, TopRed));
    EXPECT_LT(manager.Reload(), 0);
    DWORD pixel = 1;
    ASSERT_TRUE(ReadPixel(kept->surface, 0, 0, pixel));
    EXPECT_EQ(pixel, 0x80FF0000u);
    for (TexRecord* r : {gone, resized, memory}) {
        ASSERT_TRUE(ReadPixel(r->surface, 0, 0, pixel));
        EXPECT_EQ(pixel, 0u) << r->name << " was left as it was";
    }
}

}  // namespace

namespace {

// Writes the lowest byte first, as DDS headers store numbers. `at` counts from the start of the
// file, including the 4-byte signature, so the height is at 12 and the width at 16. The four bytes
// must lie inside the file.
void Patch32(std::vector<uint8_t>& file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = uint8_t(value >> (8 * i));
}

uint32_t Grey(int, int, int) { return 0xFF808080u; }

// A baseline frame header of the given size after the start-of-image marker.
std::vector<uint8_t> JpegFrame(uint16_t width, uint16_t height, uint8_t marker = 0xC0, uint8_t components = 3) {
    // JPEG stores numbers with the high byte first and the height before the width. The segment
    // length counts itself: 8 + 3 * 3 = 17 for three components.
    std::vector<uint8_t> f = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF, marker, 0x00, uint8_t(8 + 3 * components),
                              8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), components};
    // Three bytes for each component: its id, the sampling factors 1 x 1 and quantisation table 0.
    for (uint8_t c = 0; c < components; ++c) f.insert(f.end(), {uint8_t(c + 1), 0x11, 0x00});
    // One scan whose data holds a stuffed 0xFF and a restart marker.
    f.insert(f.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56});
    // The end marker must remain the last two bytes, as `JpegBeforeEnd` inserts in front of them
    // and the case without an end marker cuts them off.
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
}

// The frame with `segment` put before its end marker.
std::vector<uint8_t> JpegBeforeEnd(std::vector<uint8_t> segment) {
    std::vector<uint8_t> f = JpegFrame(16, 16);
    f.insert(f.end() - 2, segment.begin(), segment.end());
    return f;
}

}  // namespace

// Before the image library sees a byte, the manager checks what the game ships: uncompressed 32-bit
// DDS whose header agrees with the file, and JPEG of a sane size, each under a name that fits.
TEST(TextureFileCheck, WhatTheGameShipsPassesAndTheRestIsRefused) {
    // Three levels of 8 x 4, 4 x 2 and 2 x 1 pixels make (32 + 8 + 2) * 4 = 168 bytes after the
    // 128 of signature and header. Each patched case changes one header field of this accepted
    // file, so a refusal can be traced to that field.
    const auto dds = fixtures::MakeDds(8, 4, 3, true, Grey);
    auto patched = [&](size_t at, uint32_t value) {
        auto f = dds;
        Patch32(f, at, value);
        return f;
    };
    auto cut = [&](size_t bytes) { return std::vector<uint8_t>(dds.begin(), dds.end() - long(bytes)); };
    std::vector<uint8_t> jpegCut = JpegFrame(16, 16);
    // Twelve bytes end just after the length field of the frame header, which promises 17 bytes
    // that are not there.
    jpegCut.resize(12);
    std::vector<uint8_t> jpegOpen = JpegFrame(16, 16);
    jpegOpen.resize(jpegOpen.size() - 2);
    struct Case {
        const char* what;
        const char* name;
        std::vector<uint8_t> file;
        bool accepted;
        TextureFileType type;
    };
    // Some limits follow from the 8 x 4 base file: its pitch is 8 * 4 = 32, so 16 belongs to
    // another width, and a full chain is 8, 4, 2, 1, so 5 levels are too many. A name without an
    // extension fits either type, while .jpg and .dds must agree with the content.
    const Case cases[] = {
        {"shipped DDS with mips", "menu\\bg.dds", dds, true, TextureFileType::Dds},
        {"DDS without alpha, upper-case name", "A.DDS", fixtures::MakeDds(4, 4, 1, false, Grey), true,
         TextureFileType::Dds},
        {"DDS under a bare name", "panel", dds, true, TextureFileType::Dds},
        {"DDS named .jpg", "sky.jpg", dds, false, TextureFileType::Dds},
        {"JPEG frame", "sky.jpg", JpegFrame(256, 128), true, TextureFileType::Jpeg},
        {"JPEG named .dds", "bg.dds", JpegFrame(256, 128), false, TextureFileType::Jpeg},
        {"JPEG wider than the cap", "sky.jpg", JpegFrame(kMaxTextureSide + 1, 16), false, TextureFileType::Jpeg},
        {"JPEG of no height", "sky.jpg", JpegFrame(16, 0), false, TextureFileType::Jpeg},
        {"JPEG arithmetic coded", "sky.jpg", JpegFrame(16, 16, 0xC9), false, TextureFileType::Jpeg},
        {"JPEG of two components", "sky.jpg", JpegFrame(16, 16, 0xC0, 2), false, TextureFileType::Jpeg},
        {"JPEG segment past the end", "sky.jpg", jpegCut, false, TextureFileType::Jpeg},
        {"JPEG comment after the scan", "sky.jpg", JpegBeforeEnd({0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}), true,
         TextureFileType::Jpeg},
        {"JPEG segment after the scan past the end", "sky.jpg", JpegBeforeEnd({0xFF, 0xE0, 0xB8, 0x00, 1, 2}), false,
         TextureFileType::Jpeg},
        {"JPEG without its end marker", "sky.jpg", jpegOpen, false, TextureFileType::Jpeg},
        {"another format", "icon.dds", {'i', 'c', 'n', 's', 0, 0, 0, 16, 'i', 'c', 'n', 'V', 0, 0, 0, 8}, false,
         TextureFileType::Dds},
        {"header size", "a.dds", patched(4, 0), false, TextureFileType::Dds},
        {"header flags", "a.dds", patched(8, 0x1000), false, TextureFileType::Dds},
        {"height zero", "a.dds", patched(12, 0), false, TextureFileType::Dds},
        {"width past the cap", "a.dds", patched(16, kMaxTextureSide * 2), false, TextureFileType::Dds},
        {"pitch of another width", "a.dds", patched(20, 16), false, TextureFileType::Dds},
        {"linear size", "a.dds", patched(8, 0x81007), false, TextureFileType::Dds},
        {"volume depth", "a.dds", patched(24, 4096), false, TextureFileType::Dds},
        {"mips past a full chain", "a.dds", patched(28, 5), false, TextureFileType::Dds},
        {"pixel format size", "a.dds", patched(76, 0), false, TextureFileType::Dds},
        {"compressed", "a.dds", patched(80, 0x4), false, TextureFileType::Dds},
        {"16 bits", "a.dds", patched(88, 16), false, TextureFileType::Dds},
        {"other channel order", "a.dds", patched(92, 0xFF), false, TextureFileType::Dds},
        {"cube map", "a.dds", patched(112, 0xFE00), false, TextureFileType::Dds},
        {"last level one byte short", "a.dds", cut(1), false, TextureFileType::Dds},
        {"header only", "a.dds", std::vector<uint8_t>(dds.begin(), dds.begin() + 100), false, TextureFileType::Dds},
    };
    for (const Case& c : cases) {
        // Starts as the other type, so an accepted DDS passes just when the check has really set
        // it.
        TextureFileType type = TextureFileType::Jpeg;
        std::string error;
        EXPECT_EQ(CheckTextureFile(c.name, c.file.data(), c.file.size(), type, error), c.accepted) << c.what;
        if (c.accepted) {
            EXPECT_EQ(type, c.type) << c.what;
        } else {
            // A refusal has to come with a message; what it says is left open, and so is `type`.
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

// A refused file makes no record; the manager goes on loading the next one.
TEST_F(TexManagerTest, RefusedFilesMakeNoRecord) {
    auto cube = fixtures::MakeDds(4, 4, 1, true, TopRed);
    // Offset 112 holds the second capability word, where these bits mark a cube map with all its
    // faces.
    Patch32(cube, 112, 0xFE00);
    EXPECT_EQ(Load("cube.dds", cube, 200, TEXFLAG_MIPMAP), nullptr);
    // The data is a good DDS; the .jpg name alone gets it refused.
    EXPECT_EQ(Load("bg.jpg", fixtures::MakeDds(4, 4, 1, true, TopRed), 200), nullptr);
    EXPECT_EQ(manager.Find("cube.dds"), nullptr);
    EXPECT_EQ(manager.Find("bg.jpg"), nullptr);
    TexRecord* r = Load("ok.dds", fixtures::MakeDds(4, 4, 1, true, TopRed), 200);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 4u);
}

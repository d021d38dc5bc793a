// Mounts the packed "resources" archive beside the game's executable with the game's own file
// system and opens every name the game loads, as the game spells it: every texture of the table
// decoded by DevIL, the font metrics, every sound decoded by vorbisfile, every mesh loaded by the
// game's model loader; then the constraints between files.
#include <IL/il.h>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/XFileLoader.h"
#include "framework/XModel.h"
#include "tools/resgen/TextureTable.h"
#include "vfs/CFileSystem.h"

namespace {

const std::string kBinary = BRINEWAR_BINARY_DIR;

struct Picture {
    int width = 0, height = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;  // top row first
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

ILenum TypeOf(const std::string& file) {
    return file.compare(file.size() - 4, 4, ".jpg") == 0 ? IL_JPG : IL_DDS;
}

// Decodes the way the game's texture manager does: DevIL tells the type from the bytes.
bool Decode(const MelkVFS::CFile& f, Picture& out) {
    ILuint id;
    ilGenImages(1, &id);
    ilBindImage(id);
    bool ok = ilLoadL(IL_TYPE_UNKNOWN, f.GetData(), f.GetSize()) != 0;
    if (ok) {
        out.width = ilGetInteger(IL_IMAGE_WIDTH);
        out.height = ilGetInteger(IL_IMAGE_HEIGHT);
        ILint format = ilGetInteger(IL_IMAGE_FORMAT);
        out.alpha = format == IL_RGBA || format == IL_BGRA || format == IL_LUMINANCE_ALPHA;
        ok = ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) != 0;
        if (ok) out.rgba.assign(ilGetData(), ilGetData() + static_cast<size_t>(out.width) * out.height * 4);
    }
    ilDeleteImages(1, &id);
    return ok;
}

// The paths of every file of the archive's directory, '/' separated.
void ListFiles(const std::vector<MelkVFS::SDirEntry>& dir, size_t index, const std::string& prefix,
               std::vector<std::string>& out) {
    const MelkVFS::SDirEntry& e = dir[index];
    for (uint32_t i = 0; i < e.size; ++i) {
        const MelkVFS::SDirEntry& child = dir[e.offset + i];
        std::string path = prefix + child.name;
        if (child.isDirectory) ListFiles(dir, e.offset + i, path + "/", out);
        else out.push_back(path);
    }
}

class ResourceArchive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        fs_ = new MelkVFS::CFileSystem;
        mounted_ = fs_->Mount((kBinary + "/bin/resources").c_str()) >= 0 && fs_->IsArchive();
        if (mounted_) ListFiles(fs_->GetDirectory(), 0, "", files_);
    }
    static void TearDownTestSuite() {
        delete fs_;
        fs_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(mounted_) << "no archive at " << kBinary << "/bin/resources"; }

    static bool Open(const std::string& name, MelkVFS::CFile& f) { return fs_->Open(name.c_str(), &f) >= 0; }
    static std::vector<std::string> FilesEndingIn(const std::string& ext) {
        std::vector<std::string> out;
        for (const std::string& f : files_)
            if (f.size() > ext.size() && f.compare(f.size() - ext.size(), ext.size(), ext) == 0) out.push_back(f);
        return out;
    }

    static MelkVFS::CFileSystem* fs_;
    static bool mounted_;
    static std::vector<std::string> files_;
};

MelkVFS::CFileSystem* ResourceArchive::fs_ = nullptr;
bool ResourceArchive::mounted_ = false;
std::vector<std::string> ResourceArchive::files_;

TEST_F(ResourceArchive, EveryTableTextureOpensAndDecodesAtItsSize) {
    ASSERT_EQ(resgen::TextureTable().size(), 124u);
    std::set<std::string> distinct;
    for (const resgen::TextureEntry& e : resgen::TextureTable()) {
        distinct.insert(e.file);
        MelkVFS::CFile f;
        ASSERT_TRUE(Open(e.file, f)) << e.file;
        Picture p;
        ASSERT_TRUE(Decode(f, p)) << e.file;
        if (e.width > 0) {
            EXPECT_EQ(p.width, e.width) << e.file;
            EXPECT_EQ(p.height, e.height) << e.file;
        }
        // Every DDS is asked for with alpha; the texture manager needs it in the file.
        if (TypeOf(e.file) == IL_DDS) {
            EXPECT_TRUE(p.alpha) << e.file;
        }
        if (e.flags == 1) {
            EXPECT_TRUE((p.width & (p.width - 1)) == 0 && (p.height & (p.height - 1)) == 0) << e.file;
        }
    }
    EXPECT_EQ(distinct.size(), 122u);
}

TEST_F(ResourceArchive, NamesDifferingOnlyInFolderCaseShareOneFolder) {
    for (const std::string& f : files_) EXPECT_NE(f.compare(0, 5, "Menu/"), 0) << f;
    MelkVFS::CFile upper, lower;
    EXPECT_TRUE(Open("Menu\\GameMenu_sand.dds", upper));
    EXPECT_TRUE(Open("menu\\GameMenu_sand.dds", lower));
}

TEST_F(ResourceArchive, BlittedPicturesShareTheMenuBackgroundSize) {
    Picture menu;
    MelkVFS::CFile f;
    ASSERT_TRUE(Open("bgmainmenu.jpg", f) && Decode(f, menu));
    for (const char* name : {"menu\\splash-victory.jpg", "menu\\splash-losing.jpg"}) {
        MelkVFS::CFile g;
        Picture p;
        ASSERT_TRUE(Open(name, g) && Decode(g, p)) << name;
        EXPECT_EQ(p.width, menu.width) << name;
        EXPECT_EQ(p.height, menu.height) << name;
    }
}

// Mean absolute step across the wrap, per channel byte.
double WrapStep(const Picture& p, bool acrossU) {
    double sum = 0;
    int n = acrossU ? p.height : p.width;
    for (int i = 0; i < n; ++i) {
        const uint8_t* a = acrossU ? p.At(0, i) : p.At(i, 0);
        const uint8_t* b = acrossU ? p.At(p.width - 1, i) : p.At(i, p.height - 1);
        for (int c = 0; c < 4; ++c) sum += std::abs(a[c] - b[c]);
    }
    return sum / (n * 4);
}

double InteriorStep(const Picture& p) {  // the same measure between two neighbouring inner columns
    double sum = 0;
    for (int y = 0; y < p.height; ++y)
        for (int c = 0; c < 4; ++c) sum += std::abs(p.At(p.width / 2, y)[c] - p.At(p.width / 2 + 1, y)[c]);
    return sum / (p.height * 4);
}

TEST_F(ResourceArchive, SkyWrapsAndSeaLayersTileWithoutSeams) {
    struct Case {
        const char* file;
        bool tilesInV;
    } cases[] = {{"sky.jpg", false}, {"sky-reflex.dds", false}, {"alpha001.dds", true}, {"alpha002.dds", true}};
    for (const Case& c : cases) {
        MelkVFS::CFile f;
        Picture p;
        ASSERT_TRUE(Open(c.file, f) && Decode(f, p)) << c.file;
        // A seam is a jump well above what neighbouring texels differ by anyway.
        double limit = 3 * InteriorStep(p) + 3;
        EXPECT_LT(WrapStep(p, true), limit) << c.file;
        if (c.tilesInV) {
            EXPECT_LT(WrapStep(p, false), limit) << c.file;
        }
    }
}

// Mean alpha (0..1) of one row of a picture.
double RowAlpha(const Picture& p, int y) {
    double sum = 0;
    for (int x = 0; x < p.width; ++x) sum += p.At(x, y)[3];
    return sum / (255.0 * p.width);
}

TEST_F(ResourceArchive, SkyReflectionFadesOutWhereTheSeaStopsUsingIt) {
    MelkVFS::CFile f;
    Picture p;
    ASSERT_TRUE(Open("sky-reflex.dds", f) && Decode(f, p));
    // The cylinder shows rows from its lower rim (the last row) up to vTop; the near sea mirrors
    // the rows just under vTop, beyond which it sees no sky at all.
    const double vTop = 1 - 151.0 * p.width / (1884.96 * p.height);
    const int topRow = static_cast<int>(vTop * p.height);
    EXPECT_LT(RowAlpha(p, topRow), 0.03) << "row " << topRow;
    EXPECT_GT(RowAlpha(p, p.height - 2), 0.4) << "the far sea mirrors the sky near the horizon";
    // A fade, not a step: no two neighbouring rows of the used band differ much.
    for (int y = topRow; y + 1 < p.height; ++y) EXPECT_LT(std::fabs(RowAlpha(p, y + 1) - RowAlpha(p, y)), 0.08) << "row " << y;
}

TEST_F(ResourceArchive, SeaLayersSwingFromClearToNearlyFull) {
    for (const char* file : {"alpha001.dds", "alpha002.dds"}) {
        MelkVFS::CFile f;
        Picture p;
        ASSERT_TRUE(Open(file, f) && Decode(f, p)) << file;
        std::vector<int> alpha;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) alpha.push_back(p.At(x, y)[3]);
        std::sort(alpha.begin(), alpha.end());
        // Troughs that let the reflection through unshifted, crests that show its shifted copy.
        EXPECT_LT(alpha[alpha.size() / 4], 26) << file;
        EXPECT_GT(alpha[alpha.size() * 19 / 20], 200) << file;
    }
}

TEST_F(ResourceArchive, GlitterAndDropsFillTheirSmallQuads) {
    // Drawn a few pixels wide, a sprite shows about its mean opacity: a faint one is lost.
    struct Case {
        const char* file;
        double minMeanAlpha;
    } cases[] = {{"glitter.dds", 0.35}, {"drop.dds", 0.35}};
    for (const Case& c : cases) {
        MelkVFS::CFile f;
        Picture p;
        ASSERT_TRUE(Open(c.file, f) && Decode(f, p)) << c.file;
        double sum = 0;
        for (int y = 0; y < p.height; ++y) sum += RowAlpha(p, y);
        EXPECT_GT(sum / p.height, c.minMeanAlpha) << c.file;
        // Clear at the edges, so neighbouring quads do not show as squares.
        EXPECT_LT(p.At(0, 0)[3], 13) << c.file;
    }
}

TEST_F(ResourceArchive, FontMetricsMatchTheirSheets) {
    for (const char* sheet : {"menu\\font.dds", "menu\\settings_font_18.dds", "menu\\settings_font_24.dds"}) {
        MelkVFS::CFile sz, tex;
        ASSERT_TRUE(Open(std::string(sheet) + ".sz", sz)) << sheet;
        ASSERT_EQ(sz.GetSize(), 2692u) << sheet;
        Picture p;
        ASSERT_TRUE(Open(sheet, tex) && Decode(tex, p)) << sheet;
        float box[96][7], spacing;
        std::memcpy(box, sz.GetData(), sizeof box);
        std::memcpy(&spacing, sz.GetData() + 2688, 4);
        EXPECT_GT(spacing, 0.0f);
        auto coverage = [&](int ch) {
            const float* b = box[ch - 32];
            long sum = 0;
            for (int y = static_cast<int>(b[1] * p.height); y < static_cast<int>(b[3] * p.height); ++y)
                for (int x = static_cast<int>(b[0] * p.width); x < static_cast<int>(b[2] * p.width); ++x) sum += p.At(x, y)[3];
            return sum;
        };
        for (int ch = 32; ch < 128; ++ch) {
            const float* b = box[ch - 32];
            EXPECT_TRUE(b[0] >= 0 && b[1] >= 0 && b[2] <= 1 && b[3] <= 1 && b[0] < b[2] && b[1] < b[3]) << sheet << " " << ch;
            // The pen never moves backwards.
            EXPECT_GE((b[2] - b[0]) * p.width - 1 - 2 * spacing * p.width, 0.0f) << sheet << " " << ch;
            EXPECT_FLOAT_EQ(b[3] - b[1], box['@' - 32][3] - box['@' - 32][1]) << sheet << " " << ch;
        }
        EXPECT_EQ(coverage(' '), 0) << sheet;
        EXPECT_EQ(coverage(127), 0) << sheet;
        // Ink where the letters are, and wider letters take more of it.
        EXPECT_GT(coverage('A'), 0) << sheet;
        EXPECT_GT(coverage('W'), coverage('.')) << sheet;
    }
}

// A caption button's normal state is the top quarter of its strip: a plate of wood in a brass rim
// with a cream caption. Cream has far more blue than wood or brass, which is how its pixels are
// told apart. Each caption pixel keeps a quarter of the plate's height from the plate's ends along
// its row, and an eighth of it from the plate's top and bottom along its column.
TEST_F(ResourceArchive, EveryCaptionStandsInsideItsPlateWithAMargin) {
    const char* const buttons[] = {"menu\\exit.dds", "menu\\NewGame.dds", "menu\\Resume.dds",
                                   "menu\\About165x256.dds", "menu\\Options.dds", "menu\\Rules.155x256.dds",
                                   "menu\\High Scores.dds", "menu\\GameMenu_menu_button.dds",
                                   "menu\\GameMenu_help_button.dds", "menu\\GameMenu_fleet_button.dds",
                                   "menu\\GameMenu_map_button.dds"};
    for (const char* name : buttons) {
        MelkVFS::CFile f;
        Picture p;
        ASSERT_TRUE(Open(name, f) && Decode(f, p)) << name;
        const int rows = p.height / 4;
        const auto opaque = [&](int x, int y) { return p.At(x, y)[3] >= 128; };
        const auto cream = [&](int x, int y) { return opaque(x, y) && p.At(x, y)[2] >= 140 && p.At(x, y)[0] >= 200; };
        int plateTop = 0, plateBottom = rows - 1;
        while (plateTop < rows && !opaque(p.width / 2, plateTop)) ++plateTop;
        while (plateBottom > 0 && !opaque(p.width / 2, plateBottom)) --plateBottom;
        const int across = (plateBottom - plateTop) / 4, down = (plateBottom - plateTop) / 8;
        int creamPixels = 0, worstAcross = p.width, worstDown = rows;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (!cream(x, y)) continue;
                ++creamPixels;
                int left = x, right = x, top = y, bottom = y;
                while (left > 0 && opaque(left - 1, y)) --left;
                while (right < p.width - 1 && opaque(right + 1, y)) ++right;
                while (top > 0 && opaque(x, top - 1)) --top;
                while (bottom < rows - 1 && opaque(x, bottom + 1)) ++bottom;
                worstAcross = std::min(worstAcross, std::min(x - left, right - x));
                worstDown = std::min(worstDown, std::min(y - top, bottom - y));
            }
        EXPECT_GT(creamPixels, 40) << name << " has a caption";
        EXPECT_GE(worstAcross, across) << name << ": room to the plate's ends";
        EXPECT_GE(worstDown, down) << name << ": room to the plate's top and bottom";
    }
}

const char* const kSounds[] = {
    "intro", "loop", "win", "lose", "mastfall", "seawaves", "destroy", "blast", "bell1", "bell2",
    "knife", "knives", "gulls1", "gulls2", "gulls3", "gulls4", "gulls5", "miss", "oppshoot", "oppwhizz",
    "playershoot", "playerwhizzlong", "playerwhizzshort", "rigging1", "rigging2", "clicks"};

struct MemoryStream {
    const uint8_t* data;
    size_t size, at;
};
size_t ReadMem(void* ptr, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    size_t n = std::min(size * count, s->size - s->at);
    std::memcpy(ptr, s->data + s->at, n);
    s->at += n;
    return size ? n / size : 0;
}

TEST_F(ResourceArchive, EverySoundDecodesWithVorbisfile) {
    for (const char* name : kSounds) {
        MelkVFS::CFile f;
        std::string path = std::string("sounds\\") + name + ".ogg";
        ASSERT_TRUE(Open(path, f)) << path;
        MemoryStream s{f.GetData(), f.GetSize(), 0};
        OggVorbis_File vf;
        ov_callbacks callbacks = {ReadMem, nullptr, nullptr, nullptr};
        ASSERT_EQ(ov_open_callbacks(&s, &vf, nullptr, 0, callbacks), 0) << path;
        vorbis_info* info = ov_info(&vf, -1);
        EXPECT_EQ(info->rate, 44100) << path;
        // Decode it whole: a broken packet shows as a negative read.
        char pcm[8192];
        long total = 0, got;
        int section;
        while ((got = ov_read(&vf, pcm, sizeof pcm, 0, 2, 1, &section)) > 0) total += got;
        EXPECT_EQ(got, 0) << path;
        EXPECT_GT(total, 0) << path;
        ov_clear(&vf);
    }
}

// The first mesh of a model file as the game's model loader builds it.
struct MeshView {
    D3DVERTEX* vertices = nullptr;
    DWORD vertexCount = 0;
    WORD* indices = nullptr;
    DWORD indexCount = 0;
};

bool LoadModel(const MelkVFS::CFile& f, XModel& model, MeshView& mesh) {
    model.m_pRoot = LoadXFileFromMemory(f.GetData(), f.GetSize());
    if (!model.m_pRoot) return false;
    model.m_pRoot->GetMeshData("", &mesh.vertices, &mesh.vertexCount, &mesh.indices, &mesh.indexCount);
    return mesh.vertices != nullptr;
}

TEST_F(ResourceArchive, EveryMeshParsesAndMorphSetsMatch) {
    std::vector<std::string> meshes = FilesEndingIn(".x");
    EXPECT_EQ(meshes.size(), 152u);
    for (const char* fixed : {"land.x", "castle.x", "shot.x", "gull_bottom.x", "gull_middle.x", "gull_top.x",
                              "tinyship\\tinyship.x", "smallship\\smallship.x", "mediumship\\mediumship.x",
                              "largeship\\largeship.x"}) {
        MelkVFS::CFile f;
        EXPECT_TRUE(Open(fixed, f)) << fixed;
    }
    // Morph sets: a flag's ten frames "<name>_01.x" .. "_10.x", and the gull's three poses.
    std::map<std::string, std::set<DWORD>> sets;
    for (const std::string& name : meshes) {
        MelkVFS::CFile f;
        ASSERT_TRUE(Open(name, f)) << name;
        XModel model;
        MeshView mesh;
        ASSERT_TRUE(LoadModel(f, model, mesh)) << name;
        EXPECT_GT(mesh.vertexCount, 0u) << name;
        EXPECT_TRUE(mesh.indexCount > 0 && mesh.indexCount % 3 == 0) << name;
        for (DWORD i = 0; i < mesh.indexCount; ++i) ASSERT_LT(mesh.indices[i], mesh.vertexCount) << name;
        size_t under = name.rfind('_');
        if (name.compare(0, 5, "gull_") == 0) sets["gull"].insert(mesh.vertexCount);
        else if (under != std::string::npos && name.size() == under + 5) sets[name.substr(0, under)].insert(mesh.vertexCount);
    }
    EXPECT_GT(sets.size(), 1u);
    for (const auto& [set, counts] : sets) EXPECT_EQ(counts.size(), 1u) << set << " frames differ in vertex count";
}

TEST(ShippedSettings, SitBesideTheExecutableWithModeAndVolumes) {
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile((kBinary + "/bin/settings.xml").c_str()));
    ASSERT_NE(doc.RootElement(), nullptr);
    struct Item {
        const char* group;
        const char* name;
        int lo, hi;
    } items[] = {{"video", "videomode", 0, 8}, {"sceneparams", "musicvolume", 0, 1000}, {"sceneparams", "soundvolume", 0, 1000}};
    for (const Item& it : items) {
        TiXmlElement* g = doc.RootElement()->FirstChildElement(it.group);
        TiXmlElement* e = g ? g->FirstChildElement(it.name) : nullptr;
        int value = -1;
        ASSERT_TRUE(e && e->QueryIntAttribute("value", &value) == TIXML_SUCCESS) << it.name;
        EXPECT_GE(value, it.lo) << it.name;
        EXPECT_LE(value, it.hi) << it.name;
    }
}

}  // namespace

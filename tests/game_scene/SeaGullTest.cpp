// The sea's grid and wave offsets, and the gulls' wing beat, paths and cries.
#include <gtest/gtest.h>

#include <IL/il.h>

#include <cmath>
#include <string>
#include <vector>

#include "../framework_media/ImageFixtures.h"
#include "../framework_media/TestDevice.h"
#include "../game_battle/RecordingDevice.h"
#include "framework/CD3DFileFrame.h"
#include "framework/CTexManager6.h"
#include "game/Camera.h"
#include "game/Gull.h"
#include "game/GlitterEmitter.h"
#include "game/GullFlock.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/SeaSurface.h"
#include "game/SkyCylinder.h"

namespace {

// Tests the sea, the gulls and the sky by running them for chosen times and comparing vertices,
// key frames, transforms and draws with expected values. Drawing goes to a RecordingDevice, which
// keeps each draw with its vertices and states so that the passes can be inspected afterwards; one
// test also opens a real display to load textures. The gulls take their paths and cries from the
// shared Random, which is why it is seeded or scripted before a gull, path or flock is built or
// moved.
void ExpectAt(const SeaVertex& v, const CVector3& p) {
    EXPECT_NEAR(v.x, p.x, 1e-2f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, p.z, 1e-2f);
}

// The grid is 40 rows of 20 vertices, so 39 x 19 = 741 cells and 741 x 6 = 4446 indices. A cell at
// row r, column c starts at vertex r x 20 + c: the last one, row 38 and column 18, at 778, with
// its indices from 740 x 6 = 4440 on.
TEST(Sea, IndexListCoversEveryCellWithTwoTriangles) {
    SeaSurface sea(10.0f, 300.0f);
    EXPECT_EQ(sea.vertexCount, 800u);
    EXPECT_EQ(sea.triangleCount * 3, 4446u);
    const WORD first[6] = {0, 20, 1, 21, 1, 20};
    const WORD last[6] = {778, 798, 779, 799, 779, 798};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(sea.indices[k], first[k]);
        EXPECT_EQ(sea.indices[4440 + k], last[k]);
    }
    // The highest index must be the last vertex: a higher one would read past the vertices, a
    // lower one would leave the far corner undrawn.
    int highest = 0;
    for (int k = 0; k < 4446; ++k) highest = std::max<int>(highest, sea.indices[k]);
    EXPECT_EQ(highest, 799);
}

// Gives each test a fresh recording device and a camera with its viewport set. The context has no
// texture manager, so these tests run without wave pictures.
class SeaDraw : public testing::Test {
protected:
    void SetUp() override {
        camera.SetViewport(640, 480);
    }
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    Camera camera;
};

TEST_F(SeaDraw, GridSpansTheViewFromTheNearCornersOut450) {
    SeaSurface sea;
    sea.Render(&context, &camera);
    // A and B are points on the near edge, C and D the directions in which the sides run; the far
    // row lies 450 along them. With 20 vertices to a row the corners are 0, 19, 780 and 799.
    D3DVECTOR a, b, c, d;
    camera.SeaCornerA(&a);
    camera.SeaCornerB(&b);
    camera.SeaCornerC(&c);
    camera.SeaCornerD(&d);
    // The camera hands the right edge's direction pointing back at the eye: the grid turns it.
    EXPECT_GT(CVector3(d).Dot(camera.m_Forward), 0.0f);
    d = CVector3(d) * -1.0f;
    ExpectAt(sea.vertices[0], a);
    ExpectAt(sea.vertices[19], b);
    ExpectAt(sea.vertices[780], CVector3(a) + CVector3(c) * 450.0f);
    ExpectAt(sea.vertices[799], CVector3(b) + CVector3(d) * 450.0f);
    // After the draws: the third layer's coordinates, 0.006 left of the reflection.
    EXPECT_NEAR(sea.vertices[0].ru, sea.projected[0].u - 0.006f, 1e-5f);
    EXPECT_FLOAT_EQ(sea.vertices[0].rv, sea.projected[0].v);
    // Update has not run, so no scroll is added: the wave coordinate is the world position over
    // 15, one repeat of the picture every 15 units.
    EXPECT_NEAR(sea.vertices[21].wu, sea.vertices[21].x / 15.0f, 1e-4f);
    // The near edge maps into the reflection's picture, the far end towards its horizon.
    EXPECT_NEAR(sea.projected[0].u, 0.0f, 0.05f);
    EXPECT_NEAR(sea.projected[19].u, 1.0f, 0.05f);
}

// Brightness is read from the low byte of the diffuse colour; the top byte, its alpha, must stay
// 0xFF at every vertex.
TEST_F(SeaDraw, DarkUnderTheEyeBrightAtGrazingAngles) {
    SeaSurface sea;
    sea.Render(&context, &camera);
    int brightest = 0;
    for (DWORD k = 0; k < sea.vertexCount; ++k) {
        EXPECT_EQ(sea.vertices[k].diffuse >> 24, 0xFFu);
        brightest = std::max<int>(brightest, sea.vertices[k].diffuse & 0xFF);
    }
    EXPECT_GE(brightest, 240);
    EXPECT_LE(brightest, 254);
    // Vertices 790 and 10 share column 10, in the last and the first row, so the comparison runs
    // along one line of the grid away from the eye.
    EXPECT_GT(sea.vertices[790].diffuse & 0xFF, sea.vertices[10].diffuse & 0xFF) << "the far row grazes";

    camera.Rotate(10.0f, 0.0f, true);  // straight down
    sea.Render(&context, &camera);
    // Even seen from straight above the water keeps a floor of about 32 and does not go black.
    int darkest = 255;
    for (DWORD k = 0; k < sea.vertexCount; ++k) darkest = std::min<int>(darkest, sea.vertices[k].diffuse & 0xFF);
    EXPECT_GE(darkest, 31);
    EXPECT_LE(darkest, 33);
}

// The fixture's device starts fresh, so a state that has been put back reads 0 again.
TEST_F(SeaDraw, StatesComeBackAndNoWaveTextureStays) {
    SeaSurface sea;
    sea.Render(&context, &camera);
    for (const auto& s : device.stageStates) EXPECT_EQ(s.second, 0u) << "stage " << s.first.first << " state " << s.first.second;
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(device.textures[1], nullptr);
}

// The three draws of the sea, recorded: the wave pictures loaded on a real display, the draws made
// on the recording device.
TEST(Sea, ThreeLayersEachWithItsWavePictureAndOffsets) {
    // DevIL needs this call before its other functions are used.
    ilInit();
    testing_device::Display display(16, 16);
    ASSERT_TRUE(display.Ok()) << display.Error();
    CTexManager6 textures;
    textures.Init(display.DirectDraw(), display.Device());
    for (const char* name : {"alpha01", "alpha02"}) {
        auto dds = fixtures::MakeDds(8, 8, 1, true, [](int, int, int) { return 0x80FFFFFFu; });
        ASSERT_NE(textures.LoadTexture(name, dds.data(), DWORD(dds.size()), 200, 0, 0), nullptr) << name;
    }
    RecordingDevice device;
    // A fresh recording device does not hold this value by itself, yet each layer below must see
    // WRAP on stage 1, so it is set by hand.
    device.SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);  // the device's default
    RenderContext context{nullptr, &device, &textures};
    Camera camera;
    camera.SetViewport(640, 480);
    SeaSurface sea;
    sea.Update(&camera, 2.0f);  // layer 1 at (0.64, -0.48), layer 2 at (-0.8, 0.24)
    sea.Render(&context, &camera);

    // The pointers lead into device.draws, so nothing more may be drawn on this device while they
    // are in use. The layers are the indexed draws; others are left out.
    std::vector<const RecordingDevice::Draw*> layers;
    for (const auto& d : device.draws)
        if (d.indexed) layers.push_back(&d);
    ASSERT_EQ(layers.size(), 3u);
    // One row per layer: the picture on stage 1, the sideways shift of the reflection and the
    // scroll of the waves. The base layer has none of the three.
    const struct {
        IDirect3DTexture2* waves;
        float rippleU;
        SeaTexCoord offset;
    } expected[] = {{nullptr, 0.0f, {0.0f, 0.0f}},
                    {textures.GetTexture("alpha01"), 0.006f, sea.layer1Offset},
                    {textures.GetTexture("alpha02"), -0.006f, sea.layer2Offset}};
    // Were the two textures the same, or both missing, layers with swapped pictures would pass the
    // checks below.
    ASSERT_NE(expected[1].waves, expected[2].waves);
    for (int k = 0; k < 3; ++k) {
        const RecordingDevice::Draw& d = *layers[k];
        EXPECT_EQ(d.indexCount, 4446u) << k;
        EXPECT_EQ(d.count, 800u) << k;
        EXPECT_EQ(d.texture1, expected[k].waves) << k;
        // Looks a state up as it stood at this draw, since the device itself has moved on by now.
        auto stage = [&d](DWORD s, int state) { return RecordingDevice::Lookup(d.stageStates, std::make_pair(s, state)); };
        EXPECT_EQ(stage(0, D3DTSS_ADDRESS), DWORD(D3DTADDRESS_CLAMP)) << k << ": the reflection ends at its edges";
        EXPECT_EQ(stage(1, D3DTSS_ADDRESS), DWORD(D3DTADDRESS_WRAP)) << k << ": the waves repeat";
        EXPECT_EQ(stage(0, D3DTSS_ALPHAARG1), DWORD(D3DTA_DIFFUSE)) << k;
        EXPECT_EQ(stage(1, D3DTSS_ALPHAOP), DWORD(D3DTOP_SELECTARG1)) << k;
        EXPECT_EQ(stage(1, D3DTSS_ALPHAARG1), DWORD(D3DTA_TEXTURE)) << k << ": the wave picture's alpha masks";
        EXPECT_EQ(stage(1, D3DTSS_COLORARG1), DWORD(D3DTA_CURRENT)) << k;
        EXPECT_EQ(stage(1, D3DTSS_TEXCOORDINDEX), 1u) << k;
        // The layers share one vertex array that is rewritten between draws, so the vertices kept
        // with each draw are read here. In layer 1 a vertex at x = 30 has wu = 30 / 15 + 0.64 =
        // 2.64.
        for (DWORD i : {0u, 21u, 799u}) {
            const SeaVertex& v = d.At<SeaVertex>(i);
            EXPECT_NEAR(v.ru, sea.projected[i].u + expected[k].rippleU, 1e-5f) << k << " vertex " << i;
            EXPECT_FLOAT_EQ(v.rv, sea.projected[i].v) << k << " vertex " << i;
            EXPECT_NEAR(v.wu, v.x / 15.0f + expected[k].offset.u, 1e-3f) << k << " vertex " << i;
            EXPECT_NEAR(v.wv, v.z / 15.0f + expected[k].offset.v, 1e-3f) << k << " vertex " << i;
        }
    }
    EXPECT_EQ(device.textures[1], nullptr) << "no wave picture stays";
}

// Ten seconds in small steps: layer 1 moves by (0.32, -0.24) a second and layer 2 by (-0.4, 0.12),
// so u ends at 3.2 and -4.0. Values beyond 1 are kept, because a wrapping texture stage repeats
// the picture anyway.
TEST(Sea, WaveLayersScrollApartWithoutWrapping) {
    Camera camera;
    SeaSurface sea;
    for (int i = 0; i < 1000; ++i) sea.Update(&camera, 0.01f);
    EXPECT_NEAR(sea.layer1Offset.u, 3.2f, 1e-3f);
    EXPECT_NEAR(sea.layer1Offset.v, -2.4f, 1e-3f);
    EXPECT_NEAR(sea.layer2Offset.u, -4.0f, 1e-3f);
    EXPECT_NEAR(sea.layer2Offset.v, 1.2f, 1e-3f);
    EXPECT_FALSE(sea.glitter->particles.empty());
}

TEST(Gulls, WingsStepEveryTenthOfASecondThroughTheBeat) {
    Random::Seed(1);
    Gull gull;
    XModel none[3];  // empty key frames: the beat still counts
    gull.Update(none, 0.0f);
    // Update steps by the clock it finds and adds its own dt afterwards, so each row shows the
    // time of the rows before it. The clock found is 0, then 0.25 (two steps, 0.05 left), 0.30
    // (two steps, 0.10 left) and 0.45 (four steps). Over one beat k0 goes 0, 1, 2, 1 and back to
    // 0.
    struct Step {
        float dt;
        int k0, k1, k2;
    } steps[] = {{0.25f, 0, 1, 2},    // no step yet: the clock was 0
                 {0.25f, 2, 1, 0},    // up twice, halfway into the step down from the top
                 {0.35f, 0, 1, 2},    // down twice: a frame steps by the clock before it
                 {0.0f, 0, 1, 2}};    // the 0.35 s step: a whole beat of four steps
    for (const Step& s : steps) {
        gull.Update(none, s.dt);
        EXPECT_EQ(gull.k0, s.k0);
        EXPECT_EQ(gull.k1, s.k1);
        EXPECT_EQ(gull.k2, s.k2);
    }
}

// Asks the model's root frame only. A model without a root gives null and a count of 0, so callers
// must check the pointer before they read vertices.
D3DVERTEX* FirstVertices(XModel& model, DWORD* count) {
    D3DVERTEX* v = nullptr;
    WORD* indices = nullptr;
    DWORD indexCount = 0;
    *count = 0;
    if (model.m_pRoot) model.m_pRoot->GetMeshData(nullptr, &v, count, &indices, &indexCount);
    return v;
}

TEST(Gulls, WingsStandHalfwayBetweenTopAndMiddleAfterHalfASecond) {
    // The flock has its key frames once it is built, so the folder must be set first.
    XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
    Random::Seed(2);
    GullFlock flock;
    Gull& gull = *flock.gulls[0];
    gull.Update(flock.keyframes, 0.25f);
    // The first update only winds the clock to 0.25. This one takes the two whole steps to the top
    // and has 0.05 of a 0.1 s step left, so the blend is one half although 0.5 s have been passed
    // in.
    gull.Update(flock.keyframes, 0.25f);
    ASSERT_EQ(gull.k0, 2);
    DWORD n = 0, nTop = 0, nMiddle = 0;
    D3DVERTEX* v = FirstVertices(gull.model, &n);
    D3DVERTEX* top = FirstVertices(flock.keyframes[2], &nTop);
    D3DVERTEX* middle = FirstVertices(flock.keyframes[1], &nMiddle);
    ASSERT_TRUE(v && top && middle) << "the generated gull meshes";
    ASSERT_EQ(n, nTop);
    float moved = 0.0f;
    for (DWORD i = 0; i < n; ++i) {
        EXPECT_NEAR(v[i].y, (top[i].y + middle[i].y) / 2.0f, 1e-3f) << i;
        moved = std::max(moved, std::fabs(top[i].y - middle[i].y));
    }
    EXPECT_GT(moved, 0.05f) << "the key frames differ, so the halfway check means something";
}

// The wing beat goes bottom, middle, top, middle, bottom: at 0.03 s into each step the wings stand
// three tenths of the way from the step's first key frame to its second.
TEST(Gulls, WingsMoveFromEachKeyFrameTowardsTheNext) {
    XModel::SetBaseFolder(BRINEWAR_BINARY_DIR "/bin");
    Random::Seed(6);
    GullFlock flock;
    Gull& gull = *flock.gulls[0];
    // The values are indices into flock.keyframes, so their order has to follow that array.
    enum { kBottom, kMiddle, kTop };
    // The clock stands at 0.03 after the first row, and each further 0.1 carries it one step on
    // with the same 0.03 left. The fifth row repeats the first to show that the beat closes.
    const struct {
        float dt;  // to the clock, then an update of 0 that morphs at it
        int from, to;
    } steps[] = {{0.03f, kBottom, kMiddle}, {0.1f, kMiddle, kTop}, {0.1f, kTop, kMiddle}, {0.1f, kMiddle, kBottom},
                 {0.1f, kBottom, kMiddle}};
    float moved = 0.0f;
    for (const auto& s : steps) {
        gull.Update(flock.keyframes, s.dt);
        gull.Update(flock.keyframes, 0.0f);
        DWORD n = 0, nFrom = 0, nTo = 0;
        D3DVERTEX* v = FirstVertices(gull.model, &n);
        D3DVERTEX* from = FirstVertices(flock.keyframes[s.from], &nFrom);
        D3DVERTEX* to = FirstVertices(flock.keyframes[s.to], &nTo);
        ASSERT_TRUE(v && from && to) << "the generated gull meshes";
        ASSERT_EQ(n, nFrom);
        ASSERT_EQ(n, nTo);
        for (DWORD i = 0; i < n; ++i) {
            // With 0.03 of 0.1 s gone the weights are 0.7 and 0.3: a vertex on its way from y = 1
            // to y = 2 must stand at 1.3.
            ASSERT_NEAR(v[i].y, from[i].y * 0.7f + to[i].y * 0.3f, 2e-3f) << s.from << " to " << s.to << ", vertex " << i;
            moved = std::max(moved, std::fabs(from[i].y - to[i].y));
        }
    }
    EXPECT_GT(moved, 0.05f) << "the key frames differ, so the blend check means something";
}

// Drawn along its flight: the world's rows are forward, up and the side, with the position below.
TEST(Gulls, FaceAlongTheirFlightLevelAndUpright) {
    Random::Seed(7);
    GullFlock flock;
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    for (float dt : {0.5f, 1.3f, 2.9f}) {
        Gull& gull = *flock.gulls[0];
        gull.Update(flock.keyframes, dt);
        gull.Render(&context, flock.material);
        const D3DMATRIX& m = device.transforms[D3DTRANSFORMSTATE_WORLD];
        // Heading is the difference of two points on the path, not a unit vector, so it is divided
        // by its length before it is compared.
        const CVector3 h(gull.path.Heading());
        const CVector3 forward = h / h.Length();
        // A cross product with the world's up has no y, so this side is level by construction. It
        // exists only while the flight is not straight up or down.
        const CVector3 side = forward.Cross(CVector3(0, 1, 0)) / forward.Cross(CVector3(0, 1, 0)).Length();
        const CVector3 rows[3] = {CVector3(m._11, m._12, m._13), CVector3(m._21, m._22, m._23), CVector3(m._31, m._32, m._33)};
        EXPECT_NEAR((rows[0] - forward).Length(), 0.0f, 1e-4f) << dt << ": row 0 is the flight";
        EXPECT_NEAR((rows[2] - side).Length(), 0.0f, 1e-4f) << dt << ": row 2 the side";
        EXPECT_NEAR(rows[2].y, 0.0f, 1e-5f) << dt << ": no bank";
        EXPECT_GT(rows[1].y, 0.0f) << dt << ": row 1 up";
        EXPECT_NEAR(rows[1].Dot(forward), 0.0f, 1e-4f) << dt;
        EXPECT_NEAR(rows[1].Length(), 1.0f, 1e-4f) << dt;
        EXPECT_FLOAT_EQ(m._41, gull.position.x) << dt;
        EXPECT_FLOAT_EQ(m._42, gull.position.y) << dt;
        EXPECT_FLOAT_EQ(m._43, gull.position.z) << dt;
    }
}

TEST(Gulls, PathMovesOnByFourSecondSegmentsAndLooksAcrossTheirEnds) {
    Random::Seed(3);
    GullPath path;
    path.Init();
    // next.B is the target after the coming one. Nine seconds are two whole segments and a
    // quarter, so it has to become the start of the current segment.
    const D3DVECTOR secondTarget = path.next.B;
    const D3DVECTOR p = path.Advance(9.0f);
    EXPECT_FLOAT_EQ(path.t, 0.25f);
    EXPECT_FLOAT_EQ(path.current.A.x, secondTarget.x) << "two new targets were picked";
    const D3DVECTOR expected = path.current.Point(0.25f);
    EXPECT_FLOAT_EQ(p.x, expected.x);
    // Heading looks 0.05 of a segment ahead: from 0.97 that reaches 1.02, which is 0.02 into the
    // next segment.
    path.t = 0.97f;
    const CVector3 heading = path.Heading();
    const CVector3 wanted = CVector3(path.next.Point(0.02f)) - CVector3(path.current.Point(0.97f));
    EXPECT_NEAR(heading.x, wanted.x, 1e-4f);
    EXPECT_NEAR(heading.z, wanted.z, 1e-4f);
    // Every point stays within the flock's box: the spline overshoots a little only.
    for (int i = 0; i < 2000; ++i) {
        // 2000 steps of 0.05 s make 100 s, or 25 segments, so many random targets are tried.
        const D3DVECTOR q = path.Advance(0.05f);
        EXPECT_LT(std::fabs(q.x), 200.0f);
        EXPECT_LT(std::fabs(q.z), 200.0f);
        EXPECT_GT(q.y, 0.0f);
        EXPECT_LT(q.y, 60.0f);
    }
}

TEST(Gulls, SegmentStartsAtAAndEndsAtB) {
    // Only A and B may decide the ends: the other two vectors, large as they are, must have no
    // weight at t = 0 and t = 1.
    const GullPathSegment s{{1, 20, 2}, {30, 25, -4}, {-100, 0, 0}, {0, 0, 100}};
    const D3DVECTOR a = s.Point(0.0f), b = s.Point(1.0f);
    EXPECT_NEAR(a.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.x, 30.0f, 1e-4f);
    EXPECT_NEAR(b.z, -4.0f, 1e-4f);
}

// A target takes three draws, z, y and x, with x = draw / 100 - 100 and y = 20 + draw / 2000; a
// heading takes two, z and x. So {10000, 10000, 5000} is the point (-50, 25, 0). Ten tries of each
// use 30 + 20 = 50 draws, and an empty script shows that neither search stopped early.
TEST(Gulls, TargetTriesGiveUpAfterTenAndKeepTheLast) {
    const D3DVECTOR from{0, 25, 0}, heading{100, 0, 0};
    std::vector<int> script;
    for (int i = 0; i < 9; ++i) script.insert(script.end(), {10000, 10000, 0});  // x -100: behind
    script.insert(script.end(), {10000, 10000, 5000});                         // x -50: behind too
    for (int i = 0; i < 9; ++i) script.insert(script.end(), {10000, 20000});    // heading +x: away from it
    script.insert(script.end(), {20000, 10000});                                // +z: across
    Random::Script(script);
    D3DVECTOR target, newHeading;
    Gull::PickTarget(from, heading, &target, &newHeading);
    EXPECT_EQ(Random::ScriptedLeft(), 0u);
    EXPECT_FLOAT_EQ(target.x, -50.0f);
    EXPECT_FLOAT_EQ(target.y, 25.0f);
    EXPECT_FLOAT_EQ(newHeading.z, 100.0f);
    EXPECT_FLOAT_EQ(newHeading.y, 0.0f);

    // The target (100, 30, 0) and the heading (100, 0, 0) pass at the first try and use five
    // draws; the 99 stays to show that no more were taken.
    Random::Script({10000, 20000, 20000, 10000, 20000, 99});  // ahead at once, heading ahead at once
    Gull::PickTarget(from, heading, &target, &newHeading);
    EXPECT_EQ(Random::ScriptedLeft(), 1u);
    EXPECT_FLOAT_EQ(target.x, 100.0f);
    EXPECT_FLOAT_EQ(target.y, 30.0f);
    EXPECT_FLOAT_EQ(newHeading.x, 100.0f);
    Random::Seed(4);
}

TEST(Gulls, OneCryPerElapsedTimerWhateverTheFrameLength) {
    Random::Seed(5);
    GullFlock flock;
    EXPECT_GE(flock.cryTimer, 0.5f);
    EXPECT_LE(flock.cryTimer, 3.5f);
    std::vector<std::string> cries;
    flock.playCue = [&cries](const char* name) { cries.push_back(name); };
    flock.cryTimer = 0.0005f;
    Random::Script({0, 7});  // the next delay, then the cry
    flock.Update(0.001f);    // too short for any gull to pick a new target
    ASSERT_EQ(cries.size(), 1u);
    EXPECT_EQ(cries[0], "Gulls3");
    // The new delay replaces the timer in full: a draw of 0 gives the shortest one, 0.5, and the
    // overrun of 0.0005 s is not taken off.
    EXPECT_FLOAT_EQ(flock.cryTimer, 0.5f);
    flock.Update(0.4f);
    EXPECT_EQ(cries.size(), 1u);
    // Thirty seconds would hold at least eight delays of up to 3.5 s, yet a single update starts
    // one cry.
    flock.Update(30.0f);
    EXPECT_EQ(cries.size(), 2u) << "a long frame cries once";
}

}  // namespace

namespace {

TEST(Sky, WithoutTheSkyPictureTheTextureSpansTheWholeHeight) {
    // No texture manager, or a picture that decoded to nothing: no proportions to keep, no NaN.
    SkyCylinder sky(nullptr, 32, 300.0f, -1.0f, 150.0f);
    // 32 segments need 33 columns of two vertices, the last closing the ring. Even indices are the
    // lower edge with tv 1, odd ones the upper edge with tv 0, such as vertex 65 at y = 150.
    ASSERT_EQ(sky.vertexCount, 66u);
    for (DWORD k = 0; k < sky.vertexCount; ++k) EXPECT_FLOAT_EQ(sky.vertices[k].tv, k % 2 ? 0.0f : 1.0f) << k;
    EXPECT_FLOAT_EQ(sky.vertices[65].y, 150.0f);
}

}  // namespace

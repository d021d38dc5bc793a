// Fire: emission, shrinking and removal of the flames. Debris: flight, settling, drift, removal.
#include <gtest/gtest.h>

#include <cmath>

#include "../game_battle/RecordingDevice.h"
#include "game/Camera.h"
#include "game/DebrisManager.h"
#include "game/DebrisPiece.h"
#include "game/FireEmitter.h"
#include "game/FireManager.h"
#include "game/FireParticle.h"
#include "game/Random.h"
#include "game/RenderContext.h"

namespace {

// Steps flames and wreckage through hand-picked frame times and compares their state with values
// worked out beforehand. Chance is pinned through the shared Random state: Seed suits checks on
// ranges or counts, while Script supplies exact draws, which are consumed in the order the code
// asks for them. Managers are either left to create their own particles or given a ready-made one
// in their public container, then updated and inspected. The two draw tests render into a
// RecordingDevice and read back the calls and the states left behind.
TEST(Fire, FlameShrinksAndFadesOverHalfASecond) {
    Random::Seed(1);
    struct Case {
        float age, size;
        DWORD alpha;
    } cases[] = {{0.0f, 0.5f, 255}, {0.25f, 0.5f - 0.25f * 0.6666667f, 127}, {0.49f, 0.5f - 0.49f * 0.6666667f, 5},
                 {0.5f, 0.0f, 0}, {0.7f, 0.0f, 0}};
    // Alpha is 255 x (1 - 2 x age) with the fraction dropped: 127.5 gives 127 at 0.25 s and 5.1
    // gives 5 at 0.49 s. Size does not run down to zero: it is still about 0.173 at 0.49 s and
    // drops to 0 at 0.5 s.
    for (const Case& c : cases) {
        FireParticle flame(D3DVECTOR{0, 1, 0});
        flame.Update(c.age);
        EXPECT_NEAR(flame.size, c.size, 1e-5f) << c.age;
        EXPECT_EQ(flame.colour >> 24, c.alpha) << c.age;
        EXPECT_EQ(flame.colour & 0xFFFFFFu, 0xFF7F00u);
    }
}

TEST(Fire, EmitterKeepsItsRemainderAndAdvancesLaterFlames) {
    Random::Seed(2);
    FireManager fire;
    FireEmitter* emitter = fire.AddEmitter(D3DVECTOR{3, 1, 4});
    // Flames come every 0.005 s, so 0.012 s makes two and carries 0.002 s into the next frame.
    fire.Update(0.012f);
    ASSERT_EQ(fire.particles.size(), 2u);
    EXPECT_NEAR(emitter->accumulator, 0.002f, 1e-6f);
    // The first flame of a frame starts at age 0 and the second is already one interval old, so
    // one long frame does not leave them all at the same stage.
    EXPECT_FLOAT_EQ(fire.particles.front()->age, 0.0f);
    EXPECT_FLOAT_EQ(fire.particles.back()->age, 0.005f);
    for (FireParticle* p : fire.particles) {
        // Flames start within 0.7 of the emitter on each horizontal axis; the extra 0.01 allows
        // for the movement of the flame that was advanced.
        EXPECT_LE(std::fabs(p->position.x - 3.0f), 0.7f + 0.01f);
        EXPECT_LE(std::fabs(p->position.z - 4.0f), 0.7f + 0.01f);
    }
}

TEST(Fire, FlamesOutliveTheirRemovedEmitterAndGoAtHalfASecond) {
    Random::Seed(3);
    FireManager fire;
    FireEmitter* emitter = fire.AddEmitter(D3DVECTOR{0, 1, 0});
    fire.emitters.push_back(emitter);  // the same source twice: removed once, deleted once
    fire.Update(0.006f);
    // From here the emitter pointer must not be used, because removal deletes the object.
    fire.RemoveEmitter(emitter);
    fire.RemoveEmitter(nullptr);
    EXPECT_TRUE(fire.emitters.empty());
    const size_t flames = fire.particles.size();
    ASSERT_GE(flames, 1u);
    // An unchanged count shows two things: the removed source emits nothing more, and flames aged
    // 0.25 s stay.
    fire.Update(0.25f);
    EXPECT_EQ(fire.particles.size(), flames);
    const float risen = fire.particles.front()->position.y;
    EXPECT_GT(risen, 1.0f + 0.25f * 5.0f);  // 5 a second plus the fire wind's 0.5
    // 0.25 + 0.25 is exact in binary, so this really tests the limit itself: a flame aged 0.5 s is
    // removed, not kept for one more frame.
    fire.Update(0.25f);
    EXPECT_TRUE(fire.particles.empty()) << "gone at exactly 0.5 s";
}

// The flame's sideways speed walks: z by the first draw, x by the second, (d - 500) x dt x 0.02.
TEST(Fire, FlamesWalkSidewaysZFirstThenX) {
    // FireWind is shared by all flames; with it at zero, the sideways movement below comes from
    // the walk alone.
    FireWind = D3DVECTOR{0, 0, 0};
    const struct {
        int zDraw, xDraw;
        float dt, vx, vz;
    } cases[] = {{1000, 0, 0.5f, -5.0f, 5.0f}, {0, 1000, 0.5f, 5.0f, -5.0f}, {500, 750, 0.1f, 0.5f, 0.0f},
                 {250, 500, 0.2f, 0.0f, -1.0f}};
    // Worked through for the third case: x gets (750 - 500) x 0.1 x 0.02 = 0.5, and z gets (500 -
    // 500) x 0.1 x 0.02 = 0. The flame is updated directly, without a manager, so the cases that
    // reach 0.5 s can still be stepped once more.
    for (const auto& c : cases) {
        Random::Script({10000, c.zDraw, c.xDraw, 10000});  // its turn, then the first update's
        FireParticle flame(D3DVECTOR{0, 1, 0});
        flame.Update(c.dt);
        // An empty script proves that construction and one update take exactly four draws; an
        // extra or missing draw would shift the values of everything after it.
        EXPECT_EQ(Random::ScriptedLeft(), 0u);
        EXPECT_NEAR(flame.velocity.x, c.vx, 1e-4f) << c.zDraw << " " << c.xDraw;
        EXPECT_NEAR(flame.velocity.z, c.vz, 1e-4f) << c.zDraw << " " << c.xDraw;
        EXPECT_FLOAT_EQ(flame.velocity.y, 5.0f) << "it rises at 5 whatever the walk";
        // The walk moves it from the next update on.
        Random::Script({500, 500, 10000});
        const D3DVECTOR before = flame.position;
        flame.Update(0.1f);
        EXPECT_NEAR(flame.position.x - before.x, c.vx * 0.1f, 1e-4f);
        EXPECT_NEAR(flame.position.z - before.z, c.vz * 0.1f, 1e-4f);
    }
    // Goes back to seeded numbers, so that later code does not depend on a used-up script.
    Random::Seed(5);
}

TEST(Fire, DrawIsAdditiveAndPutsItsStatesBack) {
    Random::Seed(4);
    RecordingDevice device;
    // A value other than the ONE used for fire is set first; otherwise a missing restore could go
    // unnoticed.
    device.SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderContext context{nullptr, &device, nullptr};
    Camera camera;
    FireManager fire;
    fire.AddEmitter(D3DVECTOR{0, 1, 0});
    fire.Update(0.02f);
    fire.Render(&context, &camera);
    ASSERT_EQ(device.draws.size(), fire.particles.size());
    EXPECT_EQ(device.draws[0].count, 3u);
    EXPECT_EQ(device.draws[0].renderStates[D3DRENDERSTATE_SRCBLEND], DWORD(D3DBLEND_ONE));
    EXPECT_EQ(device.draws[0].renderStates[D3DRENDERSTATE_DESTBLEND], DWORD(D3DBLEND_ONE));
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
}

// Flies a piece in 10 ms steps until the given time.
void Fly(DebrisManager& debris, float seconds) {
    // Rounding matters: a product such as 0.79f x 100 may land just below the whole number, and
    // plain truncation would then lose a step.
    for (int i = 0; i < int(std::lround(seconds * 100)); ++i) debris.Update(0.01f);
}

TEST(Debris, PieceFallsSettlesAndDriftsTheWayItFlew) {
    DebrisManager debris(nullptr);
    Random::Script({50, 50});  // width and height
    debris.pieces.push_back(new DebrisPiece(D3DVECTOR{0, 0, 0}, D3DVECTOR{3, 20, 4}, D3DVECTOR{0.1f, 0, 0}));
    // Thrown up at 20, the piece is still in the air after 0.79 s and has landed by 0.82 s, so the
    // two flights bracket the landing.
    Fly(debris, 0.79f);
    DebrisPiece* p = debris.pieces.front();
    EXPECT_FALSE(p->settled);
    EXPECT_GT(p->position.y, 0.0f);
    Fly(debris, 0.03f);
    ASSERT_TRUE(p->settled);
    EXPECT_FLOAT_EQ(p->position.y, 0.0f);
    EXPECT_FLOAT_EQ(CVector3(p->spin).Length(), 0.0f);
    // Settling keeps the horizontal direction but sets the speed to 0.5: (3, 4) has length 5, so
    // the drift is (3/5, 4/5) x 0.5 = (0.3, 0.4).
    EXPECT_NEAR(p->velocity.x, 0.3f, 1e-5f);
    EXPECT_NEAR(p->velocity.z, 0.4f, 1e-5f);
    const float x = p->position.x;
    const CMatrix3 turned = p->orientation;
    Fly(debris, 1.0f);
    EXPECT_NEAR(p->position.x, x + 0.3f, 1e-3f);
    EXPECT_FLOAT_EQ(p->orientation.m[1][1], turned.m[1][1]) << "no spin on the water";
}

TEST(Debris, PieceThrownStraightUpRestsWhereItLands) {
    DebrisManager debris(nullptr);
    Random::Script({0, 100});
    // With no horizontal speed there is no direction to drift in; scaling a zero-length vector to
    // the drift speed would divide by zero, hence the NaN check below.
    debris.pieces.push_back(new DebrisPiece(D3DVECTOR{2, 0, 2}, D3DVECTOR{0, 20, 0}, D3DVECTOR{0, 0, 0}));
    Fly(debris, 2.0f);
    const DebrisPiece* p = debris.pieces.front();
    ASSERT_TRUE(p->settled);
    EXPECT_FLOAT_EQ(p->position.x, 2.0f);
    EXPECT_FLOAT_EQ(p->position.z, 2.0f);
    EXPECT_FALSE(std::isnan(p->velocity.x));
    // Corner 3 holds half the width and half the height. A width draw of 0 gives 0.3 and a height
    // draw of 100 gives 0.3.
    EXPECT_FLOAT_EQ(p->quad[3].x, 0.15f);   // width 0.3
    EXPECT_FLOAT_EQ(p->quad[3].y, 0.15f);   // height 0.3
}

TEST(Debris, SettledPieceGoesJustAfterFiveSeconds) {
    DebrisManager debris(nullptr);
    debris.pieces.push_back(new DebrisPiece(D3DVECTOR{0, 0, 0}, D3DVECTOR{1, 20, 0}, D3DVECTOR{0, 0, 0}));
    debris.Update(1.0f);  // one long frame: already below the water
    ASSERT_TRUE(debris.pieces.front()->settled);
    // Age counts from creation, not from settling: 1 + 4 is exactly 5.0 s, which is still allowed,
    // and only a greater age removes the piece.
    debris.Update(4.0f);
    EXPECT_EQ(debris.pieces.size(), 1u) << "exactly 5.0 s old";
    debris.Update(0.001f);
    EXPECT_TRUE(debris.pieces.empty());
}

// A piece's draws come in the order velocity z, y, x, spin z, y, x, then its width and height.
TEST(Debris, SpawnDrawsVelocitySpinAndSizeInTheirOrder) {
    DebrisManager debris(nullptr);
    // These eight draws cover the first piece only, so nothing is checked on the other 24 but
    // their number. Horizontal velocity is (d - 50) x 0.2, so 75 gives 5; spin is (d - 50) x 0.01,
    // so 40 gives -0.1.
    Random::Script({0, 100, 75, 100, 40, 0, 100, 0});
    debris.Spawn(D3DVECTOR{1, 0, 2});
    ASSERT_EQ(debris.pieces.size(), 25u);
    const DebrisPiece* p = debris.pieces.front();
    EXPECT_FLOAT_EQ(p->velocity.z, -10.0f);
    EXPECT_FLOAT_EQ(p->velocity.y, 30.0f);
    EXPECT_FLOAT_EQ(p->velocity.x, 5.0f);
    EXPECT_FLOAT_EQ(p->spin.z, 0.5f);
    EXPECT_FLOAT_EQ(p->spin.y, -0.1f);
    EXPECT_FLOAT_EQ(p->spin.x, -0.5f);
    EXPECT_FLOAT_EQ(p->quad[3].x, 0.275f);  // width 0.55
    EXPECT_FLOAT_EQ(p->quad[3].y, 0.075f);  // height 0.15
    EXPECT_FLOAT_EQ(p->position.x, 1.0f);
    EXPECT_FLOAT_EQ(p->position.z, 2.0f);
    Random::Seed(8);
}

// In flight a piece turns about its spin axis by the spin's length at every update, however long.
TEST(Debris, PieceTurnsAboutItsSpinByItsLengthEachUpdate) {
    // Both step lengths must give the same angles, since the turn is per update and not scaled by
    // dt: three updates make 0.9 radians either way.
    for (float dt : {0.01f, 0.05f}) {
        Random::Script({50, 50});
        DebrisPiece piece(D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 20, 0}, D3DVECTOR{0, 0, 0.3f});
        for (int i = 1; i <= 3; ++i) {
            piece.Update(dt);
            const CVector3 x = piece.orientation.Row(0), z = piece.orientation.Row(2);
            EXPECT_NEAR(x.x, std::cos(0.3f * i), 1e-4f) << dt << " update " << i;
            // The absolute value leaves the sense of the rotation open; only its size is checked.
            EXPECT_NEAR(std::fabs(x.y), std::sin(0.3f * i), 1e-4f) << dt << " update " << i;
            EXPECT_NEAR(z.z, 1.0f, 1e-5f) << "the spin axis stays put";
        }
    }
    Random::Script({50, 50});
    // About a slanted axis: every row keeps its part along the axis and turns by |spin| about it.
    DebrisPiece tilted(D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 20, 0}, D3DVECTOR{0.3f, 0.1f, 0});
    tilted.Update(0.01f);
    const CVector3 axis = CVector3(3, 1, 0) / std::sqrt(10.0f);
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(tilted.orientation.Row(r).Dot(axis), CMatrix3().Row(r).Dot(axis), 1e-5f) << "row " << r;
    }
    // The third row starts at right angles to the axis, so it turns by the full angle: |spin| =
    // sqrt(0.09 + 0.01), about 0.316, whose cosine is about 0.95.
    EXPECT_NEAR(tilted.orientation.Row(2).z, std::cos(std::sqrt(0.1f)), 1e-4f);
}

TEST(Debris, EverySpawnThrowsTwentyFiveUpward) {
    Random::Seed(7);
    DebrisManager debris(nullptr);
    debris.Spawn(D3DVECTOR{0, 0, 0});
    debris.Spawn(D3DVECTOR{0, 0, 0});
    // The second spawn adds to the first one's pieces and does not replace them.
    ASSERT_EQ(debris.pieces.size(), 50u);
    for (const DebrisPiece* p : debris.pieces) {
        EXPECT_GE(p->velocity.y, 20.0f);
        EXPECT_LE(p->velocity.y, 30.0f);
        EXPECT_LE(std::fabs(p->velocity.x), 10.0f);
        EXPECT_LE(std::fabs(p->spin.z), 0.5f);
    }
}

// A material that names itself 5 on any device.
struct FakeMaterial : IDirect3DMaterial3 {
    HRESULT QueryInterface(REFIID, void**) override { return E_FAIL; }
    // The counts are constant because the object lives on the test's stack and must not delete
    // itself on Release.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT SetMaterial(LPD3DMATERIAL) override { return S_OK; }
    HRESULT GetMaterial(LPD3DMATERIAL) override { return S_OK; }
    HRESULT GetHandle(IDirect3DDevice3*, D3DMATERIALHANDLE* handle) override {
        *handle = 5;
        return S_OK;
    }
};

TEST(Debris, DrawLeavesNoMaterialForWhatComesNext) {
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    FakeMaterial wood;
    DebrisManager debris(nullptr);
    debris.material = &wood;
    debris.pieces.push_back(new DebrisPiece(D3DVECTOR{0, 5, 0}, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 0}));
    // A nonzero handle is in force beforehand, so the 0 found at the end must have been set by
    // Render.
    device.SetLightState(D3DLIGHTSTATE_MATERIAL, 7);
    debris.Render(&context);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].fvf, DWORD(D3DFVF_XYZ | D3DFVF_NORMAL));
    // _42 is the y translation of the world matrix, so the piece's height reaches the device
    // through the transform.
    EXPECT_FLOAT_EQ(device.draws[0].world._42, 5.0f);
    EXPECT_EQ(device.lightStates[D3DLIGHTSTATE_MATERIAL], 0u);
}

}  // namespace

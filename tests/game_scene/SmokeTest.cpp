// The smoke manager: emission, fading, drift, removal and the far-to-near order of its draw.
#include <gtest/gtest.h>

#include <cmath>

#include "../game_battle/RecordingDevice.h"
#include "game/CSmokeMan.h"
#include "game/CSmokeParticleBlast.h"
#include "game/CSmokeParticleEmit.h"
#include "game/CSmokeParticleShoot.h"
#include "game/CSmokeParticleSmoking.h"
#include "game/CSmokeSmokingSpray.h"
#include "game/CSmokeSpray.h"
#include "game/Camera.h"
#include "game/ColouredVertex.h"
#include "game/Random.h"
#include "game/RenderContext.h"

namespace {

// Tests the smoke by ageing particles for set times and checking their opacity, place, size and
// draw order. Sprays put new particles into a list as their time builds up; the manager ages its
// list, takes out those past their life and sorts by depth when it draws. Random and the global
// SmokeWind, which the manager's Update sets, are shared by the tests. A list that a test hands to
// a spray holds bare pointers, which the test deletes itself.
DWORD Alpha(const CSmokeParticle& p) { return p.colour >> 24; }

// Ages a new particle in a single update, so its opacity must follow from the age alone. The
// update is needed even at age 0, as the colour is 0 until then.
template <typename Kind>
DWORD AlphaAt(float age) {
    Kind p(D3DVECTOR{0, 0, 0}, 1.0f);
    p.Update(age);
    return Alpha(p);
}

TEST(Smoke, OpacityOverLifeOfEachKind) {
    Random::Seed(1);
    // Rising smoke fades in over 8 s and out over the last 2; the others fade out from birth.
    EXPECT_EQ(AlphaAt<CSmokeParticleEmit>(0.0f), 0u);
    // Half of 255 is cut to 127, here with 4 of the 8 s gone and at 9 s with one of the last two
    // left.
    EXPECT_EQ(AlphaAt<CSmokeParticleEmit>(4.0f), 127u);
    EXPECT_EQ(AlphaAt<CSmokeParticleEmit>(8.0f), 255u);
    EXPECT_EQ(AlphaAt<CSmokeParticleEmit>(9.0f), 127u);
    EXPECT_EQ(AlphaAt<CSmokeParticleEmit>(10.0f), 0u);
    EXPECT_EQ(AlphaAt<CSmokeParticleShoot>(0.0f), 255u);
    EXPECT_EQ(AlphaAt<CSmokeParticleShoot>(1.0f), 127u);
    EXPECT_EQ(AlphaAt<CSmokeParticleBlast>(1.5f), 127u);
    EXPECT_EQ(AlphaAt<CSmokeParticleBlast>(3.0f), 0u);
    EXPECT_EQ(AlphaAt<CSmokeParticleSmoking>(2.0f), 127u);
    EXPECT_EQ(AlphaAt<CSmokeParticleSmoking>(5.0f), 0u);
    EXPECT_EQ(CSmokeParticleShoot(D3DVECTOR{0, 0, 0}, 1).colour, 0u) << "nothing shows before the first update";
}

TEST(Smoke, MuzzlePuffDriftsWithTheWindGrowsAndGoesAfterTwoSeconds) {
    Random::Seed(2);
    CSmokeMan man;
    man.AddShootSmoke(D3DVECTOR{1, 2, 3}, 3.0f);
    // In 2 s the puff moves by (-1, 1, 1) a second, from (1, 2, 3) to (-1, 4, 5), and grows by 2 a
    // second, from 3 to 7.
    for (int i = 0; i < 4; ++i) man.Update(0.5f);
    ASSERT_EQ(man.particles.size(), 1u) << "age 2.0 equals the lifetime: it stays one more frame";
    const CSmokeParticle* p = man.particles.front();
    EXPECT_NEAR(p->position.x, -1.0f, 1e-4f);
    EXPECT_NEAR(p->position.y, 4.0f, 1e-4f);
    EXPECT_NEAR(p->position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(p->size, 7.0f, 1e-4f);
    EXPECT_EQ(Alpha(*p), 0u);
    man.Update(0.01f);
    EXPECT_TRUE(man.particles.empty());
}

TEST(Smoke, BlastStaysPutAndRisingSmokeFollowsTheSwayingWind) {
    Random::Seed(3);
    CSmokeMan man;
    man.AddBlastSmoke(D3DVECTOR{5, 0, 5}, 2.0f);
    man.Update(1.0f);  // the wind of clock 0: no sway yet
    EXPECT_FLOAT_EQ(SmokeWind.x, 0.0f);
    EXPECT_FLOAT_EQ(SmokeWind.y, 1.0f);
    // Update sets the wind from its clock before it adds dt, so this second call uses clock 1 and
    // gets a sway of about 0.62.
    man.Update(1.0f);
    const float sway = 0.4f * std::sin(1.0f) + 0.6f * std::sin(0.5f);
    EXPECT_FLOAT_EQ(SmokeWind.x, sway);
    EXPECT_FLOAT_EQ(SmokeWind.z, sway);
    const CSmokeParticle* blast = man.particles.front();
    EXPECT_FLOAT_EQ(blast->position.x, 5.0f);
    EXPECT_FLOAT_EQ(blast->size, 6.0f);

    // This particle is outside the manager but moves with the same global wind. Its size grows by
    // 0.8 a second, from 1 to 2.6.
    CSmokeParticleEmit rising(D3DVECTOR{0, 0, 0}, 1.0f);
    rising.Update(2.0f);
    EXPECT_NEAR(rising.position.x, 2.0f * sway, 1e-5f);
    EXPECT_NEAR(rising.position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(rising.size, 2.6f, 1e-5f);
}

TEST(Smoke, SprayEmitsPerPeriodAdvancingEachByItsShare) {
    Random::Seed(4);
    // The spray emits while more than 1 s has built up: 2.5 gives two particles and leaves 0.5,
    // but exactly 1.0 gives none and stays in the accumulator.
    struct Case {
        float dt;
        size_t made;
        float left;
    } cases[] = {{2.5f, 2, 0.5f}, {1.0f, 0, 1.0f}, {0.4f, 0, 0.4f}, {1.2f, 1, 0.2f}};
    for (const Case& c : cases) {
        std::list<CSmokeParticle*> list;
        CSmokeSpray spray(D3DVECTOR{10, 1, 10});
        spray.Emit(list, c.dt);
        EXPECT_EQ(list.size(), c.made) << c.dt;
        EXPECT_NEAR(spray.accumulator, c.left, 1e-5f) << c.dt;
        // The first particle in the list is new and the next already 1 s old, so those of one long
        // frame do not start at the same age.
        float expectAge = 0.0f;
        for (CSmokeParticle* p : list) {
            EXPECT_FLOAT_EQ(p->age, expectAge);
            EXPECT_NEAR(p->position.x, 10.0f, 0.2f + 2.0f);  // scatter plus the drift of its share
            expectAge += 1.0f;
            delete p;
        }
    }
}

// Each new particle lands within 0.2 of its source, z drawn before x: (rand() % 101 - 50) x 0.004.
TEST(Smoke, SourcesScatterTheirParticlesWithinTwoTenthsOfThem) {
    // Draws of 75 for z and 30 for x give 25 x 0.004 = 0.1 and -20 x 0.004 = -0.08.
    const struct {
        int zDraw, xDraw;
        float dx, dz;
    } cases[] = {{0, 100, 0.2f, -0.2f}, {100, 0, -0.2f, 0.2f}, {50, 50, 0.0f, 0.0f}, {75, 30, -0.08f, 0.1f}};
    for (bool smoking : {false, true}) {
        for (const auto& c : cases) {
            // The draws of one emission: z, x, the particle's turn, then its first update's.
            Random::Script({c.zDraw, c.xDraw, 10000, 10000});
            std::list<CSmokeParticle*> list;
            const D3DVECTOR at{10, 1, -4};
            // The times passed below are just over one period, 1 s for the spray and 0.5 s for the
            // smoking one, so one particle comes out. As the first it has not drifted yet, which
            // leaves the bare scatter to compare.
            CSmokeSpray spray(at);
            CSmokeSmokingSpray smoker(at);
            if (smoking)
                smoker.Emit(list, 0.6f);
            else
                spray.Emit(list, 1.1f);
            ASSERT_EQ(list.size(), 1u);
            const CSmokeParticle* p = list.front();
            EXPECT_NEAR(p->position.x, at.x + c.dx, 1e-5f) << smoking << " " << c.zDraw << " " << c.xDraw;
            EXPECT_NEAR(p->position.z, at.z + c.dz, 1e-5f) << smoking << " " << c.zDraw << " " << c.xDraw;
            EXPECT_FLOAT_EQ(p->position.y, at.y);
            delete p;
        }
    }
    Random::Seed(7);
}

// A square that faces the camera, turned in the view plane: about the view axis, not another.
TEST(Smoke, SquaresFaceTheCameraTurnedAboutTheViewAxis) {
    Random::Seed(8);
    Camera camera;
    // A turned camera has axes off the world's, so a square laid out along world axes would fail.
    camera.Rotate(0.4f, 0.7f, true);
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    CSmokeParticleBlast puff(D3DVECTOR{3, 4, 5}, 2.0f);
    const CVector3 centre(puff.position);
    for (float turn : {0.0f, 0.6f, -2.0f}) {
        puff.rotation = turn;
        device.draws.clear();
        puff.Render(&context, &camera);
        ASSERT_EQ(device.draws.size(), 1u);
        const RecordingDevice::Draw& d = device.draws[0];
        ASSERT_EQ(d.count, 4u);
        for (DWORD i = 0; i < 4; ++i) {
            const ColouredVertex& v = d.At<ColouredVertex>(i);
            const CVector3 off = CVector3(v.x, v.y, v.z) - centre;
            EXPECT_NEAR(off.Dot(camera.m_Forward), 0.0f, 1e-4f) << turn << " corner " << i << ": in the view plane";
            EXPECT_NEAR(off.Length(), std::sqrt(2.0f), 1e-4f) << turn << " corner " << i;
        }
        const ColouredVertex& a = d.At<ColouredVertex>(0);
        const ColouredVertex& b = d.At<ColouredVertex>(1);
        // Corner 0 to corner 1 is a side of length 2; halved, its parts along right and up are the
        // cosine and sine of the turn. The sine is compared without its sign, which leaves the
        // sense of rotation open.
        const CVector3 bottom = (CVector3(b.x, b.y, b.z) - CVector3(a.x, a.y, a.z)) / 2.0f;
        EXPECT_NEAR(bottom.Dot(camera.m_Right), std::cos(turn), 1e-4f) << turn;
        EXPECT_NEAR(std::fabs(bottom.Dot(camera.m_Up)), std::fabs(std::sin(turn)), 1e-4f) << turn;
    }
}

TEST(Smoke, SmokingSprayFallsSilentAfterTwentySeconds) {
    Random::Seed(5);
    std::list<CSmokeParticle*> list;
    CSmokeSmokingSpray spray(D3DVECTOR{0, 0, 0});
    // One particle every 0.5 s makes 40 in 20 s; the tolerance allows for rounding in the many
    // small additions.
    for (int i = 0; i < 2000; ++i) spray.Emit(list, 0.01f);
    EXPECT_NEAR(double(list.size()), 40.0, 1.0);
    const size_t atTwenty = list.size();
    const float age = spray.age;
    for (int i = 0; i < 1000; ++i) spray.Emit(list, 0.01f);
    EXPECT_EQ(list.size(), atTwenty);
    EXPECT_FLOAT_EQ(spray.age, age) << "it stops ageing too";
    for (CSmokeParticle* p : list) delete p;
}

TEST(Smoke, RemoveSprayTakesEveryEntryAndIgnoresNull) {
    CSmokeMan man;
    CSmokeSpray* kept = man.AddSpray(D3DVECTOR{0, 0, 0});
    CSmokeSpray* doubled = man.AddSpray(D3DVECTOR{1, 0, 0});
    // With a second entry for the same spray, removal has to take out both, or the list would keep
    // a pointer to a removed spray.
    man.sprays.push_back(doubled);
    man.RemoveSpray(nullptr);
    EXPECT_EQ(man.sprays.size(), 3u);
    man.RemoveSpray(doubled);
    ASSERT_EQ(man.sprays.size(), 1u);
    EXPECT_EQ(man.sprays.front(), kept);
}

TEST(Smoke, DrawSortsFarthestFirstAndRestoresItsStates) {
    Random::Seed(6);
    RecordingDevice device;
    // TRUE beforehand lets a restored state be told from the FALSE used during the draw.
    device.SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
    RenderContext context{nullptr, &device, nullptr};
    Camera camera;
    CSmokeMan man;
    const float zs[] = {5.0f, -20.0f, 30.0f, 0.0f};
    for (float z : zs) man.AddBlastSmoke(D3DVECTOR{0, 0, z}, 1.0f);
    man.Update(0.1f);
    man.Render(&context, &camera);
    float last = 1e9f;
    // Render sorts the manager's own list, so walking it afterwards follows the draw order.
    for (CSmokeParticle* p : man.particles) {
        // m_Forward points back towards the eye, so its negative measures distance along the view.
        const float depth = (CVector3(p->position) - camera.m_Position).Dot(camera.m_Forward * -1.0f);
        EXPECT_FLOAT_EQ(p->depth, depth);
        EXPECT_LE(depth, last);
        last = depth;
    }
    EXPECT_EQ(device.draws.size(), 4u);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZWRITEENABLE], DWORD(TRUE));
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
    // Depth writes are off during the draw because blended squares overlap, and one that wrote
    // depth could cut away parts of another.
    EXPECT_EQ(device.draws[0].renderStates[D3DRENDERSTATE_ZWRITEENABLE], DWORD(FALSE));
    EXPECT_EQ(device.draws[0].renderStates[D3DRENDERSTATE_SRCBLEND], DWORD(D3DBLEND_SRCALPHA));
}

}  // namespace

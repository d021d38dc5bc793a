// Sun glitter (spawn count, stall clamp, fading, culling) and the splash drops (column, ring,
// settling, removal).
#include <gtest/gtest.h>

#include <cmath>

#include "../game_battle/RecordingDevice.h"
#include "game/Camera.h"
#include "game/Drop.h"
#include "game/DropSystem.h"
#include "game/GlitterEmitter.h"
#include "game/GlitterParticle.h"
#include "game/Random.h"
#include "game/RenderContext.h"

namespace {

// Checks the two water effects by counting particles and following their life, speed and position
// over chosen frame times. Glitter is made by its emitter at a rate per second, fades with its
// life and is culled against the camera when drawn. A splash runs on the DropSystem's clock, which
// selects a column first and a ring afterwards, while drops already thrown live on independently
// of it. Particles are also placed straight into the containers where a test needs a known start.
TEST(Glitter, SpawnsDtTimesRateRoundedUpAndClampsStalls) {
    Random::Seed(1);
    Camera camera;
    struct Case {
        float dt;
        size_t made;
    } cases[] = {{0.016f, 40}, {0.01608f, 41}, {0.6f, 250}, {0.5f, 1250}, {0.0f, 0}};
    // The rate is 2500 a second, so 0.01608 s gives 40.2 and makes 41. A frame of 0.6 s counts as
    // a stall and is cut to 0.1 s, giving 250, while 0.5 s is taken in full and gives 1250.
    for (const Case& c : cases) {
        GlitterEmitter glitter;
        glitter.Update(&camera, c.dt);
        EXPECT_EQ(glitter.particles.size(), c.made) << c.dt;
    }
    GlitterEmitter glitter;
    glitter.Update(&camera, 0.001f);
    glitter.Update(&camera, 0.6f);  // counted as 0.1 s
    // A streak starts with 0.5 s of life and is not aged in the frame that makes it, so only the
    // clamped 0.1 s has been taken off.
    EXPECT_FLOAT_EQ(glitter.particles.front()->life, 0.4f);
    EXPECT_EQ(glitter.particles.size(), 3u + 250u);
}

TEST(Glitter, FlaresAndDiesFainterNearTheCamera) {
    Random::Seed(2);
    Camera camera;
    camera.m_Position = CVector3(0, 0, 0);
    GlitterParticle far, near;
    far.position = D3DVECTOR{150, 0.125f, 0};
    near.position = D3DVECTOR{50, 0.125f, 0};
    far.Update(&camera, 0.0f);
    EXPECT_EQ(far.colour >> 24, 0u) << "transparent at birth";
    // Full opacity lies at half of the 0.5 s life. The alphas expected below belong to 0.25 and
    // not to the 0.15 that would remain after the step.
    far.life = near.life = 0.25f;  // the middle of the life
    far.Update(&camera, 0.1f);
    near.Update(&camera, 0.1f);
    EXPECT_EQ(far.colour, 0xFFFFFFFFu);
    // At a distance of 50 the alpha is halved, 127.5 cut to 127, while at 150 it is not reduced.
    EXPECT_EQ(near.colour >> 24, 127u);
    // In 0.1 s the streak drifts by -0.05 in x and +0.05 in z, which is 0.5 a second along each
    // axis.
    EXPECT_NEAR(near.position.x, 49.95f, 1e-4f);
    EXPECT_NEAR(near.position.z, 0.05f, 1e-4f);

    GlitterEmitter glitter;
    glitter.Update(&camera, 0.001f);
    for (int i = 0; i < 2; ++i) glitter.Update(&camera, 0.25f);
    for (GlitterParticle* p : glitter.particles) EXPECT_GT(p->life, 0.0f);
    EXPECT_EQ(glitter.particles.size(), 625u + 625u) << "the first three went when their life reached 0";
}

TEST(Glitter, OnlyStreaksWellInFrontOfTheCameraAreDrawn) {
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    Camera camera;
    camera.m_Position = CVector3(0, 10, 0);
    // m_Forward points backwards, against the view, so streaks in front of this camera have a
    // negative z.
    camera.m_Forward = CVector3(0, 0, 1);  // looking along -z
    GlitterEmitter glitter;
    // The limit is 0.8 in front of the camera and is itself excluded: -20 and -0.81 are drawn,
    // -0.8 and the one behind at 5 are not.
    const float zs[] = {-20.0f, -0.8f, -0.81f, 5.0f};
    for (float z : zs) {
        glitter.particles.push_back(new GlitterParticle());
        glitter.particles.back()->position = D3DVECTOR{0, 10, z};
    }
    glitter.Render(&context, &camera);
    EXPECT_EQ(device.draws.size(), 2u);
}

TEST(Drops, SteadySplashMakesAColumnThenARingThenStops) {
    Random::Seed(3);
    DropSystem drops;
    drops.StartSplash(D3DVECTOR{10, 0, -5});
    int frames = 0, column = 0, ring = 0;
    // The frame limit keeps a splash that fails to end from hanging the test.
    while (drops.active && frames < 100) {
        // Read before Update, because the phase of a frame's drops follows from the clock at its
        // start.
        const bool inColumn = drops.clock < 0.3f;
        const size_t before = drops.drops.size();
        drops.Update(0.01f);
        const size_t made = drops.drops.size() - before;
        ++frames;
        if (!drops.active) {
            EXPECT_EQ(made, 0u) << "the frame that ends the splash makes none";
            break;
        }
        // One drop is made per millisecond, so a 10 ms frame makes ten.
        EXPECT_EQ(made, 10u) << frames;
        (inColumn ? column : ring) += int(made);
        // The new drops have not moved yet: their speeds are as thrown.
        auto it = drops.drops.end();
        // New drops are appended, so walking back from the end visits exactly those of this frame.
        for (size_t i = 0; i < made; ++i) {
            const Drop* d = *--it;
            const float side = std::hypot(d->velocity.x, d->velocity.z);
            if (inColumn) {
                EXPECT_TRUE(side >= 0.1f - 1e-4f && side <= 1.0f + 1e-4f && d->velocity.y >= 15.0f && d->velocity.y <= 25.0f);
            } else {
                EXPECT_TRUE(side >= 2.0f - 1e-4f && side <= 4.0f + 1e-4f && d->velocity.y >= 7.5f && d->velocity.y <= 12.5f);
            }
            EXPECT_LE(std::fabs(d->position.x - 10.0f), 0.5f);
        }
    }
    // Adding 0.01f repeatedly is inexact, so the frame at 0.3 s or 0.6 s may fall on either side;
    // one frame, or ten drops, is allowed for.
    EXPECT_NEAR(frames, 61, 1) << "60 frames of drops and the one that ends the splash";
    EXPECT_NEAR(column, 300, 10);
    EXPECT_NEAR(ring, 300, 10);
}

TEST(Drops, LongFramesAndARestartedSplash) {
    Random::Seed(4);
    DropSystem drops;
    drops.Update(0.5f);
    EXPECT_TRUE(drops.drops.empty()) << "idle until the first miss";
    drops.StartSplash(D3DVECTOR{0, 0, 0});
    // The clock is 0 at the start of this frame, so all 500 drops belong to the column, although
    // the frame runs past 0.3 s.
    drops.Update(0.5f);
    EXPECT_EQ(drops.drops.size(), 500u);
    for (const Drop* d : drops.drops) {
        EXPECT_GE(d->velocity.y, 15.0f);
        EXPECT_LE(d->velocity.y, 25.0f);
        EXPECT_LE(std::fabs(d->position.x), 0.5f);
    }
    drops.Update(0.0005f);  // below a millisecond: no drops, but the ring phase has begun
    EXPECT_EQ(drops.drops.size(), 500u);
    // The clock starts this frame at 0.5005 s, before the end at 0.6 s, so the full 100 drops are
    // made and the splash is still active afterwards.
    drops.Update(0.1f);
    EXPECT_TRUE(drops.active);
    EXPECT_EQ(drops.drops.size(), 600u);
    EXPECT_GE(drops.drops.back()->velocity.y, 7.5f);
    // Restarting moves the origin and resets the clock but leaves the container alone: 600 old
    // drops plus ten new ones.
    drops.StartSplash(D3DVECTOR{30, 0, 0});
    EXPECT_FLOAT_EQ(drops.clock, 0.0f);
    drops.Update(0.01f);
    EXPECT_NEAR(drops.drops.back()->position.x, 30.0f, 0.5f);
    EXPECT_EQ(drops.drops.size(), 610u) << "the old drops keep flying";
}

TEST(Drops, DropLandsDriftsAndGoesAfterTwoSeconds) {
    DropSystem drops;
    drops.drops.push_back(new Drop(D3DVECTOR{0, 0, 0}, D3DVECTOR{0.6f, 20, 0.8f}, 0.2f));
    drops.drops.push_back(new Drop(D3DVECTOR{0, -0.3f, 0}, D3DVECTOR{1, 0, 0}, 0.2f));
    // Steps of 0.125 s add up without rounding error, which lets the test hit an age of exactly
    // 2.0 s after sixteen of them.
    drops.Update(0.125f);
    EXPECT_TRUE(drops.drops.back()->settled) << "below the water after its first move";
    EXPECT_FLOAT_EQ(drops.drops.back()->position.y, 0.0f);
    EXPECT_FALSE(drops.drops.front()->settled);
    for (int i = 0; i < 6; ++i) drops.Update(0.125f);  // 0.875 s: back at the water after 0.8
    const Drop* d = drops.drops.front();
    ASSERT_TRUE(d->settled);
    EXPECT_FLOAT_EQ(d->position.y, 0.0f);
    // The horizontal speed (0.6, 0.8) has length 1 and is set to 0.5 on landing, keeping its
    // direction.
    EXPECT_NEAR(d->velocity.x, 0.3f, 1e-5f);
    EXPECT_NEAR(d->velocity.z, 0.4f, 1e-5f);
    const float x = d->position.x;
    for (int i = 0; i < 9; ++i) drops.Update(0.125f);  // age exactly 2.0
    EXPECT_NEAR(d->position.x, x + 9 * 0.125f * 0.3f, 1e-4f);
    EXPECT_EQ(drops.drops.size(), 2u);
    // A drop may be 2.0 s old but no older. After this update d points to a removed drop and must
    // not be read.
    drops.Update(0.125f);
    EXPECT_TRUE(drops.drops.empty());
}

TEST(Drops, DrawFacesTheCameraAndRestoresItsStates) {
    RecordingDevice device;
    RenderContext context{nullptr, &device, nullptr};
    Camera camera;
    DropSystem drops;
    drops.drops.push_back(new Drop(D3DVECTOR{1, 2, 3}, D3DVECTOR{1, 0, 0}, 0.2f));
    drops.Render(&context, &camera);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].firstColour, 0x4FFFFFFFu);
    const Drop* d = drops.drops.front();
    // Corners 0 and 3 lie diagonally opposite, so their average is the centre of the quad.
    const CVector3 centre = (CVector3(d->quad[0].x, d->quad[0].y, d->quad[0].z) + CVector3(d->quad[3].x, d->quad[3].y, d->quad[3].z)) * 0.5f;
    EXPECT_NEAR(centre.y, 2.0f, 1e-5f);
    const CVector3 side = CVector3(d->quad[1].x, d->quad[1].y, d->quad[1].z) - CVector3(d->quad[0].x, d->quad[0].y, d->quad[0].z);
    // The edge from corner 0 to corner 1 runs along the camera's right by the full drop size of
    // 0.2, which keeps the quad facing the viewer.
    EXPECT_NEAR(side.Dot(camera.m_Right), 0.2f, 1e-5f);
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ALPHABLENDENABLE], 0u);
    EXPECT_EQ(device.stageStates[std::make_pair(DWORD(0), int(D3DTSS_ALPHAOP))], 0u);
}

}  // namespace

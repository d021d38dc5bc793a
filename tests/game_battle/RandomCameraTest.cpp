#include <gtest/gtest.h>

#include <cmath>

#include "game/Camera.h"
#include "game/Random.h"

namespace {

const float kPi = 3.14159265f;

TEST(Random, SeedReplaysAndScriptComesFirst) {
    Random::Seed(77);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Next());
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, Random::MAX);
    }
    Random::Seed(77);
    Random::Script({5, 32767, 0});
    EXPECT_EQ(Random::ScriptedLeft(), 3u);
    EXPECT_EQ(Random::Next(), 5);
    EXPECT_EQ(Random::Next(), 32767);
    EXPECT_EQ(Random::Next(), 0);
    for (int v : first) EXPECT_EQ(Random::Next(), v);  // the generator resumes where the seed put it
    Random::Seed(1);
    Random::Script({9});
    Random::Seed(1);
    EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

float Distance(const Camera& c) { return c.m_Position.Length(); }

TEST(Camera, NewCameraLooksAtTheCentre) {
    const Camera c;
    EXPECT_NEAR(c.m_fPitch, kPi / 20 + 0.1f, 1e-5f);
    EXPECT_EQ(c.m_fYaw, 0.0f);
    EXPECT_EQ(c.m_fZoom, 25.0f);
    EXPECT_NEAR(c.m_Position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.m_Position.y, 22.2475f, 1e-3f);
    EXPECT_NEAR(c.m_Position.z, 84.6245f, 1e-3f);
    EXPECT_NEAR(Distance(c), 87.5f, 1e-3f);
    // Forward points from the centre to the eye.
    const CVector3 toEye = c.m_Position / Distance(c);
    EXPECT_NEAR(toEye.Dot(c.m_Forward), 1.0f, 1e-4f);
    EXPECT_NEAR(c.m_SavedPose.pitch, c.m_fPitch, 0.0f);

    Camera raised;
    raised.Rotate(0.2f, 0.0f, true);
    EXPECT_GT(raised.m_Position.y, c.m_Position.y);
}

TEST(Camera, EasingAndLimits) {
    struct Case {
        float pendingZoom, pendingPitch, dt;
        int frames;
        float zoom, pitch;
    } cases[] = {
        {200.0f, 0.0f, 0.25f, 1, 100.0f, kPi / 20 + 0.1f},  // clamped, and applied whole at dt 0.25
        {-500.0f, 0.0f, 1.0f, 1, 0.0f, kPi / 20 + 0.1f},
        {0.0f, 5.0f, 0.3f, 1, 25.0f, Camera::kMaxPitch},
        {0.0f, -5.0f, 0.3f, 1, 25.0f, Camera::kMinPitch},
        {20.0f, 0.0f, 0.125f, 1, 35.0f, kPi / 20 + 0.1f},  // k = 0.5: half of what remains
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.pendingZoom + t.pendingPitch);
        Camera c;
        c.AddZoom(t.pendingZoom);
        c.AddRotation(t.pendingPitch, 0.0f);
        for (int i = 0; i < t.frames; ++i) c.Update(t.dt);
        EXPECT_NEAR(c.m_fZoom, t.zoom, 1e-4f);
        EXPECT_NEAR(c.m_fPitch, t.pitch, 1e-5f);
        const float radius = c.m_fFarRadius - (c.m_fFarRadius - c.m_fNearRadius) * c.m_fZoom / 100.0f;
        EXPECT_NEAR(Distance(c), radius, 1e-3f);
    }
}

TEST(Camera, TopViewTakesTheNearerFullTurn) {
    struct Case {
        float yaw, turn;
    } cases[] = {{7.0f, 2 * kPi - 7.0f}, {-3.0f, 3.0f}, {0.5f, -0.5f}, {6.0f, 2 * kPi - 6.0f}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.yaw);
        Camera c;
        c.Rotate(0.0f, t.yaw, true);
        c.TopView();
        EXPECT_NEAR(c.m_fPendingYaw, t.turn, 1e-5f);
        c.Update(1.0f);
        EXPECT_NEAR(c.m_fYaw, t.yaw + t.turn, 1e-5f);
        EXPECT_NEAR(c.m_fPitch, Camera::kMaxPitch, 1e-5f);
        EXPECT_NEAR(c.m_Position.y, 87.5f, 1e-3f);
    }
    Camera side;
    side.SideView();
    side.Update(1.0f);
    EXPECT_NEAR(side.m_fPitch, Camera::kMinPitch, 1e-6f);
}

TEST(Camera, MirrorAndSeaPoints) {
    Camera c;
    c.SetViewport(800, 600);
    D3DVECTOR p{};
    ASSERT_TRUE(c.ScreenToSeaPoint(&p, D3DVECTOR{0, 0, -1}));
    EXPECT_NEAR(p.x, 0.0f, 1e-2f);
    EXPECT_NEAR(p.z, 0.0f, 1e-2f);
    // A ray well above the horizon has no sea point.
    EXPECT_FALSE(c.ScreenToSeaPoint(&p, D3DVECTOR{0, 1.0f, -1}));
    c.SeaCornerA(&p);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_GT(p.z, 0.0f);  // bottom of the screen: the sea in front of the eye
    D3DVECTOR left{}, right{};
    c.SeaCornerC(&left);
    c.SeaCornerD(&right);
    // Level directions along the two sides of the view: the left one leads away from the eye, the
    // right one (its cross product taken the other way round) back towards it.
    EXPECT_EQ(left.y, 0.0f);
    EXPECT_NEAR(CVector3(left).Length(), 1.0f, 1e-5f);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_LT(left.z, 0.0f);
    EXPECT_NEAR(right.x, left.x, 1e-5f);
    EXPECT_NEAR(right.z, -left.z, 1e-5f);

    Camera top;
    top.SetViewport(800, 600);
    top.Rotate(10.0f, 0.0f, true);
    Camera mirrored;
    top.GetMirrored(&mirrored);
    EXPECT_NEAR(mirrored.m_Position.y, -87.5f, 1e-3f);
    EXPECT_NEAR(mirrored.m_Forward.y, -1.0f, 1e-4f);  // it looks straight up
    EXPECT_EQ(mirrored.m_fPitch, top.m_fPitch);
    EXPECT_EQ(mirrored.m_Projection._11, top.m_Projection._11);
    // The centre projects to the middle of the reflection.
    top.ProjectToScreen(&p, D3DVECTOR{0, 0, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
}

TEST(Camera, ShakeJittersOncePerFrameAndNeverAccumulates) {
    Random::Seed(3);
    Camera c;
    const CVector3 rest = c.m_Position;
    c.SavePoseAndShake();
    int frames = 0;
    while (c.m_bShaking && frames < 100) {
        const std::size_t before = Random::ScriptedLeft();
        Random::Script({2000, 0, 2000});  // b, a, zoom: the largest jitter every frame
        c.Update(0.1f);
        EXPECT_EQ(Random::ScriptedLeft(), before) << "three draws a frame";
        ++frames;
        if (c.m_bShaking) {
            EXPECT_GT((c.m_Position - rest).Length(), 0.1f);
        }
        EXPECT_NEAR(c.m_SavedPose.position.x, rest.x, 1e-5f);
    }
    Random::Script({});
    EXPECT_EQ(frames, 4);
    EXPECT_NEAR((c.m_Position - rest).Length(), 0.0f, 1e-5f);
    // With dt 0 a frame still returns.
    c.SavePoseAndShake();
    Random::Script({1000, 1000, 1000});
    c.Update(0.0f);
    EXPECT_TRUE(c.m_bShaking);
    EXPECT_EQ(Random::ScriptedLeft(), 0u);
}

TEST(Camera, OrbitGoesOnThroughAShake) {
    Random::Seed(5);
    Camera c;
    c.SetAutoOrbit(true);
    c.SavePoseAndShake();
    for (int i = 0; i < 10; ++i) c.Update(0.1f);
    EXPECT_FALSE(c.m_bShaking);
    EXPECT_NEAR(c.m_fYaw, 0.2f, 0.05f);
}

}  // namespace

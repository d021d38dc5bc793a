/*
 * Checks that a flag's displayed mesh is a blend of its two neighbouring key frames. Each key
 * frame is a triangle whose x equals its frame number, so the first vertex of the display mesh
 * reads back directly as the blended frame position.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/XFileLoader.h"
#include "game/ShipFlag.h"

namespace {

// A one-triangle model whose first vertex lies at x = offset.
CD3DFileFrame* Triangle(float offset) {
    const std::string o = std::to_string(offset);
    const std::string text = "xof 0303txt 0032\nFrame F { Mesh M { 3; " + o + ";0;0;, " + o + ";1;0;, " + o +
                             ";0;1;; 1; 3; 0, 1, 2;; } }\n";
    return LoadXFileFromMemory(text.data(), static_cast<DWORD>(text.size()));
}

float FirstX(XModel& model) {
    D3DVERTEX* v = nullptr;
    DWORD n = 0, ni = 0;
    WORD* idx = nullptr;
    model.m_pRoot->GetMeshData("", &v, &n, &idx, &ni);
    return v ? v->x : -1.0f;
}

TEST(FlagAnimation, WavesThroughItsFramesAndBackToTheFirst) {
    ShipFlag flag(nullptr, "flag_", CVector3());
    flag.display.m_pRoot = Triangle(0.0f);
    ASSERT_NE(flag.display.m_pRoot, nullptr);
    // The extra entry at index FRAMES repeats frame 0, giving the last frame something to blend
    // towards.
    for (int i = 0; i <= ShipFlag::FRAMES; ++i) flag.keyFrames[i].m_pRoot = Triangle(static_cast<float>(i % ShipFlag::FRAMES));
    struct Case {
        float time, x;
    } cases[] = {
        {0.0f, 0.0f}, {0.3f, 1.5f},  // 5 frames a second
        {1.9f, 4.5f},                // between the last frame (9) and the first (0)
        {2.1f, 0.5f},                // the second loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Animate poses at the time held on entry and then adds the step: 1.9 s is frame 9.5,
        // halfway from 9 to 0, hence 4.5.
        flag.animationTime = c.time;
        flag.Animate(0.25f);
        EXPECT_NEAR(FirstX(flag.display), c.x, 1e-3f);
        EXPECT_FLOAT_EQ(flag.animationTime, c.time + 0.25f);
    }
}

}  // namespace

// Every scene draw puts back the render and texture-stage states it changes and leaves stage 0
// empty and no material set; all but the debris and the gulls leave the world transform at identity.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../game_battle/RecordingDevice.h"
#include "game/CSmokeMan.h"
#include "game/Camera.h"
#include "game/DebrisManager.h"
#include "game/DebrisPiece.h"
#include "game/DropSystem.h"
#include "game/FireManager.h"
#include "game/GullFlock.h"
#include "game/Random.h"
#include "game/RenderContext.h"
#include "game/Scenery.h"
#include "game/SeaSurface.h"
#include "game/SkyCylinder.h"

namespace {

// Runs each scene draw on a recording device of its own and compares the device's recorded state
// before and after. The scene objects are built once and shared, and the smoke, fire, drops and
// debris are each given something to show first. For each draw the watched states get distinct
// values, copies are taken, the draw runs, and then the states, both texture slots and the
// material are checked.
TEST(StateHygiene, EveryDrawRestoresWhatItChanges) {
    // Seeded before the scene is built, so whatever it takes from Random is the same on each run.
    Random::Seed(9);
    Camera camera;
    camera.SetViewport(640, 480);
    SeaSurface sea;
    sea.Update(&camera, 0.1f);
    SkyCylinder sky(nullptr, 32, 300.0f, -1.0f, 150.0f);
    Scenery scenery(nullptr);
    GullFlock gulls;
    CSmokeMan smoke;
    smoke.AddBlastSmoke(D3DVECTOR{0, 1, 0}, 1.0f);
    FireManager fire;
    fire.AddEmitter(D3DVECTOR{0, 1, 0});
    fire.Update(0.02f);
    DropSystem drops;
    drops.StartSplash(D3DVECTOR{0, 0, 0});
    drops.Update(0.01f);
    DebrisManager debris(nullptr);
    debris.Spawn(D3DVECTOR{0, 0, 0});

    // The lambdas hold the scene objects by reference, so the table must not outlive them. The
    // name labels failures and also picks the draws exempt from the transform check.
    const struct {
        const char* name;
        std::function<void(RenderContext*)> draw;
    } draws[] = {
        {"sea", [&](RenderContext* c) { sea.Render(c, &camera); }},
        {"sky", [&](RenderContext* c) { sky.Render(c); }},
        {"reflected sky", [&](RenderContext* c) { sky.RenderReflection(c); }},
        {"scenery", [&](RenderContext* c) { scenery.Render(c); }},
        {"gulls", [&](RenderContext* c) { gulls.Render(c); }},
        {"smoke", [&](RenderContext* c) { smoke.Render(c, &camera); }},
        {"fire", [&](RenderContext* c) { fire.Render(c, &camera); }},
        {"drops", [&](RenderContext* c) { drops.Render(c, &camera); }},
        {"debris", [&](RenderContext* c) { debris.Render(c); }},
    };
    const D3DRENDERSTATETYPE renderStates[] = {D3DRENDERSTATE_ALPHABLENDENABLE, D3DRENDERSTATE_SRCBLEND,
                                               D3DRENDERSTATE_DESTBLEND, D3DRENDERSTATE_ZWRITEENABLE};
    const D3DTEXTURESTAGESTATETYPE stageStates[] = {D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2,
                                                    D3DTSS_ALPHAOP,   D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2,
                                                    D3DTSS_ADDRESS,   D3DTSS_TEXCOORDINDEX};
    for (const auto& d : draws) {
        // A new device per draw keeps one draw's leftovers out of the next one's result.
        RecordingDevice device;
        RenderContext context{nullptr, &device, nullptr};
        // The render states get 101 to 104, stage 0 gets 105 to 112 and stage 1 gets 113 to 120.
        // With no value used twice, putting back a fixed default or another state's value shows up
        // as a difference.
        DWORD value = 100;
        for (D3DRENDERSTATETYPE s : renderStates) device.SetRenderState(s, ++value);
        for (DWORD stage = 0; stage < 2; ++stage)
            for (D3DTEXTURESTAGESTATETYPE s : stageStates) device.SetTextureStageState(stage, s, ++value);
        const auto renderBefore = device.renderStates;
        const auto stageBefore = device.stageStates;
        d.draw(&context);
        EXPECT_EQ(device.renderStates, renderBefore) << d.name;
        EXPECT_EQ(device.stageStates, stageBefore) << d.name;
        EXPECT_EQ(device.textures[0], nullptr) << d.name;
        EXPECT_EQ(device.textures[1], nullptr) << d.name;
        EXPECT_EQ(device.lightStates[D3DLIGHTSTATE_MATERIAL], 0u) << d.name;
        // The names are wrapped in std::string to compare their text, not their addresses. Two
        // matrix elements, x scale and x translation, stand for the whole transform.
        if (std::string(d.name) != "debris" && std::string(d.name) != "gulls") {
            EXPECT_FLOAT_EQ(device.transforms[D3DTRANSFORMSTATE_WORLD]._11, 1.0f) << d.name;
            EXPECT_FLOAT_EQ(device.transforms[D3DTRANSFORMSTATE_WORLD]._41, 0.0f) << d.name;
        }
    }
}

}  // namespace

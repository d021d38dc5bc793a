// The render-state and texture-stage-state guards.
#include <gtest/gtest.h>

#include "FakeDevice.h"
#include "framework/CRenderStateGuard.h"
#include "framework/CTextureStageStateGuard.h"

// Checks that both guards read the current value when constructed, write a new one in Set and
// write the saved one back when destroyed. The fake device keeps the states, records the calls and
// returns scripted results, so a test can see what a guard wrote or make its read fail.
TEST(RenderStateGuard, PutsTheSavedValueBackInReverseOrder)
{
    FakeDevice device;
    device.renderStates[D3DRENDERSTATE_ZENABLE] = 1;
    {
        CRenderStateGuard untouched(&device, D3DRENDERSTATE_ZENABLE);  // Set never called
        // The guard has saved 1, and its destructor writes that back even though Set was never
        // called, so this 7 is lost.
        device.renderStates[D3DRENDERSTATE_ZENABLE] = 7;  // changed behind its back
    }
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 1u);
    {
        CRenderStateGuard outer(&device, D3DRENDERSTATE_ZENABLE);
        outer.Set(0);
        EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 0u);
        {
            // Saves 0, the value outer has set, not the original 1. Unwinding therefore goes 2, 0,
            // 1.
            CRenderStateGuard inner(&device, D3DRENDERSTATE_ZENABLE);
            inner.Set(2);
            EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 2u);
        }
        EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 0u);
    }
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_ZENABLE], 1u);
}

// A state that could not be read is not written back with an invented value.
TEST(RenderStateGuard, FailedReadWritesNothingBack)
{
    FakeDevice device;
    device.renderStates[D3DRENDERSTATE_CULLMODE] = 3;
    // The single scripted failure is used up by the read in the guard's constructor, so the later
    // Set succeeds.
    device.script = { DDERR_SURFACELOST };
    {
        CRenderStateGuard guard(&device, D3DRENDERSTATE_CULLMODE);
        guard.Set(1);
    }
    EXPECT_EQ(device.renderStates[D3DRENDERSTATE_CULLMODE], 1u);
    // The one call is from Set. A write-back would make it 2 and replace the 1 checked above.
    EXPECT_EQ(device.Calls("SetRenderState"), 1);
}

TEST(TextureStageStateGuard, RestoresItsOwnStageOnly)
{
    FakeDevice device;
    device.stageStates[{ 0, D3DTSS_COLOROP }] = D3DTOP_MODULATE;
    device.stageStates[{ 1, D3DTSS_COLOROP }] = D3DTOP_DISABLE;
    {
        CTextureStageStateGuard stage1(&device, 1, D3DTSS_COLOROP);
        stage1.Set(D3DTOP_ADD);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((device.stageStates[{ 1, D3DTSS_COLOROP }]), static_cast<DWORD>(D3DTOP_ADD));
    }
    EXPECT_EQ((device.stageStates[{ 1, D3DTSS_COLOROP }]), static_cast<DWORD>(D3DTOP_DISABLE));
    EXPECT_EQ((device.stageStates[{ 0, D3DTSS_COLOROP }]), static_cast<DWORD>(D3DTOP_MODULATE));

    // Drops the calls of the first half, so the count below covers only the guard whose read
    // fails.
    device.calls.clear();
    device.script = { E_FAIL };
    {
        CTextureStageStateGuard unread(&device, 0, D3DTSS_COLOROP);
    }
    EXPECT_EQ(device.Calls("SetTextureStageState"), 0);
}

// Which drivers, devices and display modes the enumeration keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeDirectDraw4.h"
#include "framework/DeviceEnumerator.h"
#include "platform/gfx_testing.h"

namespace {

// Feeds hand-built descriptors to the mode callback and the device callback, then runs the whole
// Enumerate over a platform profile. Modes that pass the filter land in DeviceInfo::modes, and
// devices with at least one such mode land in AdapterInfo::devices, so the tests read those two
// lists. The tests that call the device callback directly need g_pCurrentEnumerator set, which the
// fixture does around them. Enumerate must leave that global null when it returns.
DDSURFACEDESC2 Mode(DWORD width, DWORD height, DWORD bits)
{
    DDSURFACEDESC2 d;
    // Clears the whole structure first, so fields not set below read as zero instead of stack
    // contents. dwSize has to be written after this.
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = width;
    d.dwHeight = height;
    // The nested pixel format carries its own size field, separate from the outer dwSize.
    d.ddpfPixelFormat.dwSize = sizeof d.ddpfPixelFormat;
    d.ddpfPixelFormat.dwFlags = DDPF_RGB;
    d.ddpfPixelFormat.dwRGBBitCount = bits;
    return d;
}

// renderDepths is a mask of DDBD_ bits, not a bit count. The cases pass flags 1 for a hardware
// device and 0 for one that must not count as hardware.
D3DDEVICEDESC Hal(DWORD flags, DWORD renderDepths)
{
    D3DDEVICEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwDeviceRenderBitDepth = renderDepths;
    return d;
}

// A DirectDraw of the platform layer, as the enumeration has it while it runs.
class DriverFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(DirectDrawCreate(nullptr, &m_pDirectDraw, nullptr), 0);
        ASSERT_GE(
            m_pDirectDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&m_enumerator.m_pDirectDraw4)), 0);
        // Set last: a failed ASSERT above leaves SetUp early, and the global then stays as it was.
        g_pCurrentEnumerator = &m_enumerator;
    }
    void TearDown() override
    {
        // The enumerator is a member of the fixture, so the global must be cleared before the
        // fixture goes away or it would dangle.
        g_pCurrentEnumerator = nullptr;
        // googletest runs TearDown even after a fatal failure in SetUp, so the pointer can still
        // be null here.
        if (m_pDirectDraw != nullptr)
            m_pDirectDraw->Release();
    }

    IDirectDraw* m_pDirectDraw = nullptr;
    DeviceEnumerator m_enumerator;
};

}  // namespace

TEST(ModeFilter, KeepsOnlyTheThreeSizesAtDepthsTheDeviceRenders)
{
    // renderDepths is what the device can render, bits is what the mode offers. text is null for
    // dropped modes because it is compared only when kept is true.
    struct Case {
        DWORD width, height, bits, renderDepths;
        bool kept;
        const char* text;
    };
    const DWORD all = DDBD_16 | DDBD_24 | DDBD_32;
    const Case cases[] = {
        { 640, 480, 16, all, true, "640 x 480 x 16" }, { 800, 600, 32, all, true, "800 x 600 x 32" },
        { 1024, 768, 24, all, true, "1024 x 768 x 24" }, { 1280, 1024, 32, all, false, nullptr },
        { 640, 400, 32, all, false, nullptr }, { 480, 640, 16, all, false, nullptr },  // width and height swapped
        { 1024, 768, 24, DDBD_16 | DDBD_32, false, nullptr }, { 800, 600, 32, DDBD_16 | DDBD_24, false, nullptr },
        { 640, 480, 16, DDBD_32, false, nullptr }, { 640, 480, 8, all | DDBD_8, false, nullptr },  // never 8 bits
        { 800, 600, 15, 0, true, "800 x 600 x 15" },  // no flag to test an odd depth against
    };
    for (const Case& c : cases) {
        // A fresh device per case, so the list holds either no mode or just this one.
        DeviceInfo device;
        device.halDesc = Hal(1, c.renderDepths);
        DDSURFACEDESC2 mode = Mode(c.width, c.height, c.bits);
        // A dropped mode also returns DDENUMRET_OK; otherwise the first unwanted mode would end
        // the enumeration and hide the later ones.
        EXPECT_EQ(ModeEnumCallback(&mode, &device), DDENUMRET_OK);
        // ASSERT rather than EXPECT, because modes[0] is read below and must exist.
        ASSERT_EQ(device.modes.size(), c.kept ? 1u : 0u) << c.width << "x" << c.height << "x" << c.bits;
        if (c.kept) {
            EXPECT_STREQ(device.modes[0].szText, c.text);
            EXPECT_EQ(device.modes[0].desc.dwWidth, c.width);
        }
    }
    DeviceInfo device;
    // Without a descriptor the callback stops the enumeration instead of skipping the entry.
    EXPECT_EQ(ModeEnumCallback(nullptr, &device), DDENUMRET_CANCEL);
}

TEST_F(DriverFixture, OnlyHardwareDevicesWithAKeptModeEnterTheList)
{
    AdapterInfo& adapter = m_enumerator.m_Adapter;
    adapter.Set(nullptr, "display", "driver", m_enumerator.m_pDirectDraw4);
    // Passed along because a null emulation descriptor cancels the enumeration, as the end of this
    // test checks.
    D3DDEVICEDESC emulation = Hal(0, 0);
    struct Case {
        const char* name;
        GUID guid;
        D3DDEVICEDESC hal;
        bool listed;
    };
    // The first three cases fail for one reason each: the null device's GUID despite good flags,
    // flags 0, and a mask of DDBD_8 alone. With that mask no mode of the driver survives the
    // filter, so the device has an empty list and is left out.
    const Case cases[] = {
        { "null device", IID_IDirect3DNullDevice, Hal(1, DDBD_16 | DDBD_32), false },
        { "software device", IID_IDirect3DRGBDevice, Hal(0, DDBD_16 | DDBD_32), false },
        { "hardware without a renderable depth", IID_IDirect3DHALDevice, Hal(1, DDBD_8), false },
        { "hardware", IID_IDirect3DHALDevice, Hal(1, DDBD_16), true },
    };
    for (const Case& c : cases) {
        // The adapter is shared by all cases, so the list is emptied to make the size below count
        // this case alone.
        adapter.devices.clear();
        // The callback takes pointers to non-const data, so it gets copies of the const case.
        GUID guid = c.guid;
        D3DDEVICEDESC hal = c.hal;
        char name[] = "device";
        EXPECT_EQ(DeviceEnumCallback(&guid, name, name, &hal, &emulation, &adapter), D3DENUMRET_OK) << c.name;
        ASSERT_EQ(adapter.devices.size(), c.listed ? 1u : 0u) << c.name;
        if (c.listed) {
            const DeviceInfo& device = adapter.devices[0];
            EXPECT_EQ(device.isHardware, 1u);
            EXPECT_EQ(device.name, "device");
            // An empty list would let the loop below pass without checking anything.
            ASSERT_FALSE(device.modes.empty());
            for (const DisplayModeInfo& mode : device.modes)
                EXPECT_EQ(mode.desc.ddpfPixelFormat.dwRGBBitCount, 16u) << mode.szText;
        }
    }
    GUID guid = IID_IDirect3DHALDevice;
    D3DDEVICEDESC hal = Hal(1, DDBD_16);
    // Null names come with a null emulation descriptor here, and the next call has a null adapter
    // as its context. Both must cancel.
    EXPECT_EQ(DeviceEnumCallback(&guid, nullptr, nullptr, &hal, nullptr, &adapter), D3DENUMRET_CANCEL);
    EXPECT_EQ(DeviceEnumCallback(&guid, nullptr, nullptr, &hal, &emulation, nullptr), D3DENUMRET_CANCEL);
}

// The whole enumeration over the layer's driver: its hardware device with the modes it keeps, the
// windowed flags from the desktop's depth, and a second run that does not add to the first.
TEST(DeviceEnumerator, EnumeratesTheDriversHardwareDevice)
{
    struct Case {
        DWORD desktopBits;
        DWORD canRenderWindowed;
    };
    // The two modes kept below show that the layer's device renders 16 and 32 bits. A 16-bit
    // desktop therefore sets the windowed flags, and a 24-bit one leaves them clear.
    for (const Case& c : { Case { 16, 1 }, Case { 24, 0 } }) {
        PlatformGfxProfile profile = PlatformDefaultGfxProfile();
        profile.desktop = { 1024, 768, c.desktopBits };
        // The first two entries have sizes outside the three allowed and the third has 8 bits, so
        // 800 x 600 x 32 and 1024 x 768 x 16 remain, in this order.
        profile.modes = { { 1280, 1024, 32 }, { 640, 400, 32 }, { 640, 480, 8 }, { 800, 600, 32 }, { 1024, 768, 16 } };
        PlatformSetGfxProfile(profile);
        DeviceEnumerator enumerator;
        // The same enumerator runs twice; if the second run kept the old list, it would hold 2
        // devices instead of 1.
        for (int run = 0; run < 2; ++run) {
            ASSERT_GE(enumerator.Enumerate(), 0);
            EXPECT_EQ(g_pCurrentEnumerator, nullptr);
            EXPECT_EQ(enumerator.m_pDirectDraw4, nullptr);
            EXPECT_EQ(enumerator.m_Adapter.guid, GUID_NULL);
            EXPECT_EQ(enumerator.m_Adapter.driverCaps.dwSize, 380u);
            ASSERT_EQ(enumerator.m_Adapter.devices.size(), 1u) << "run " << run;
            const DeviceInfo& device = enumerator.m_Adapter.devices[0];
            EXPECT_EQ(device.guid, IID_IDirect3DHALDevice);
            ASSERT_EQ(device.modes.size(), 2u);
            EXPECT_STREQ(device.modes[0].szText, "800 x 600 x 32");
            EXPECT_STREQ(device.modes[1].szText, "1024 x 768 x 16");
            EXPECT_EQ(device.canRenderWindowed, c.canRenderWindowed) << "desktop bits " << c.desktopBits;
            EXPECT_EQ(device.isPrimary, c.canRenderWindowed) << "desktop bits " << c.desktopBits;
        }
    }
    // The profile is shared by the whole process, so the default is put back for the tests that
    // follow.
    PlatformSetGfxProfile(PlatformDefaultGfxProfile());
}

// Without the current display mode nothing is claimed about rendering into the desktop.
TEST(DeviceInfo, UnknownCurrentModeLeavesTheWindowedFlagsClear)
{
    FakeDirectDraw4 driver;  // cannot tell its current mode
    driver.modes = { Mode(800, 600, 32), Mode(1024, 768, 16) };
    AdapterInfo adapter;
    // The driver claims windowed rendering, so the clear flags below can come only from the
    // unknown display mode.
    adapter.driverCaps.dwCaps2 = DDCAPS2_CANRENDERWINDOWED;
    DeviceInfo device;
    device.halDesc = Hal(1, DDBD_16 | DDBD_32);
    EXPECT_TRUE(device.EnumModes(&driver, adapter));
    EXPECT_EQ(device.modes.size(), 2u);
    EXPECT_EQ(device.canRenderWindowed, 0u);
    EXPECT_EQ(device.isPrimary, 0u);
}

// Which depth format the application chooses for its z-buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/CDX6App.h"

namespace {

DDPIXELFORMAT Depth(DWORD flags, DWORD zBits, DWORD stencilBits)
{
    DDPIXELFORMAT f;
    std::memset(&f, 0, sizeof f);
    f.dwSize = sizeof f;
    f.dwFlags = flags;
    f.dwZBufferBitDepth = zBits;
    f.dwStencilBitDepth = stencilBits;
    return f;
}

// Offers the formats in order as the enumeration does; returns the index accepted, or -1.
int Choose(const std::vector<DDPIXELFORMAT>& offered, DWORD wantedStencil)
{
    ZBufferFormatChoice choice;
    std::memset(&choice, 0, sizeof choice);
    choice.dwStencilBits = wantedStencil;
    for (size_t i = 0; i < offered.size(); ++i) {
        DDPIXELFORMAT f = offered[i];
        if (CDX6App::EnumZBufferFormatCallback(&f, &choice) == D3DENUMRET_CANCEL) {
            EXPECT_TRUE(choice.bFound);
            EXPECT_EQ(std::memcmp(&choice.format, &offered[i], sizeof f), 0);
            return static_cast<int>(i);
        }
        EXPECT_FALSE(choice.bFound);
    }
    return -1;
}

}  // namespace

TEST(ZBufferFormat, FirstFormatThatFitsTheWantedStencilIsTaken)
{
    const DDPIXELFORMAT z16 = Depth(DDPF_ZBUFFER, 16, 0);
    const DDPIXELFORMAT z24 = Depth(DDPF_ZBUFFER, 24, 0);
    const DDPIXELFORMAT z15s1 = Depth(DDPF_ZBUFFER | DDPF_STENCILBUFFER, 15, 1);
    const DDPIXELFORMAT z24s4 = Depth(DDPF_ZBUFFER | DDPF_STENCILBUFFER, 24, 4);
    const DDPIXELFORMAT z24s8 = Depth(DDPF_ZBUFFER | DDPF_STENCILBUFFER, 24, 8);
    const DDPIXELFORMAT z8 = Depth(DDPF_ZBUFFER, 8, 0);
    const DDPIXELFORMAT stencilFlagMissing = Depth(DDPF_ZBUFFER, 24, 8);
    const DDPIXELFORMAT notDepth = Depth(0, 32, 0);

    struct Case {
        std::vector<DDPIXELFORMAT> offered;
        DWORD wantedStencil;
        int expected;
    };
    const Case cases[] = {
        { { z16, z24, z24s8 }, 0, 0 },
        { { z8, notDepth, z24 }, 0, 2 },  // fewer than 16 bits, or no z-buffer at all
        { { z24s8, z24s4 }, 0, -1 },  // only stencil formats, none wanted
        { { z24s8, z16 }, 0, 1 },  // a stencil format is skipped when none are wanted
        { { z16, z24s4, stencilFlagMissing, z24s8 }, 8, 3 },  // too few stencil bits, or no stencil flag
        { { z15s1, z24s4 }, 1, 1 },  // 15 z-buffer bits are too few even with stencil
        { { z16, z24 }, 8, -1 },
        { {}, 0, -1 },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        EXPECT_EQ(Choose(cases[i].offered, cases[i].wantedStencil), cases[i].expected) << "case " << i;
    }
}

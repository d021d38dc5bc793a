#include "FramePixels.h"

#include "GameHarness.h"
#include "platform/gfx_testing.h"

double FramePixels::Level(int x, int y) const
{
    const uint8_t* p = At(x, y);
    return (p[0] + p[1] + p[2]) / 3.0;
}

bool FramePixels::SavePng(const std::string& path) const { return PlatformWritePng(path, width, height, rgba); }

FramePixels GrabFrame(GameHarness& game)
{
    FramePixels frame;
    if (!game.ReadBackBuffer(&frame.width, &frame.height, &frame.rgba))
        return FramePixels();
    for (size_t i = 3; i < frame.rgba.size(); i += 4)
        frame.rgba[i] = 255;
    return frame;
}

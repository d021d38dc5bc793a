/*
 * Grabs the back buffer as an opaque frame and measures brightness steps down its columns. A
 * failed read gives an empty frame.
 */
#include "FramePixels.h"

#include <algorithm>
#include <cmath>

#include "GameHarness.h"
#include "platform/gfx_testing.h"

double FramePixels::Level(int x, int y) const
{
    const uint8_t* p = At(x, y);
    return (p[0] + p[1] + p[2]) / 3.0;
}

double FramePixels::MedianColumnStep(int x0, int x1, int y0, int y1, int gap) const
{
    // Each side of a step is the median of `gap` rows, so a streak a row or two high is no step.
    auto median = [this, gap](int x, int y) {
        std::vector<double> run;
        for (int i = 0; i < gap; ++i)
            run.push_back(Level(x, y + i));
        // Puts just the middle value in its place: for a gap of 4 that is index 2, the upper of
        // the two middle ones.
        std::nth_element(run.begin(), run.begin() + gap / 2, run.end());
        return run[gap / 2];
    };
    std::vector<double> steps;
    for (int x = x0; x < x1; ++x) {
        double most = 0;
        // Both runs stay inside [y0, y1): for rows 0 to 10 and a gap of 3, y ends at 4, comparing
        // rows 4-6 with 7-9.
        for (int y = y0; y + 2 * gap <= y1; ++y)
            most = std::max(most, std::fabs(median(x, y + gap) - median(x, y)));
        steps.push_back(most);
    }
    if (steps.empty())
        return 0;
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() / 2];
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

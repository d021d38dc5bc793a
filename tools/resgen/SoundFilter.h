// A second-order filter section for the synthesised sounds.
#pragma once

namespace resgen {
namespace sound {

// A second-order section (RBJ cookbook forms).
class SoundFilter {
public:
    static SoundFilter LowPass(float frequency, float q);
    static SoundFilter HighPass(float frequency, float q);
    static SoundFilter BandPass(float frequency, float q);
    float Process(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Moves the corner while keeping the state, for sweeps.
    void Retune(const SoundFilter& other) {
        b0 = other.b0, b1 = other.b1, b2 = other.b2, a1 = other.a1, a2 = other.a2;
    }

private:
    static SoundFilter Normalized(float b0, float b1, float b2, float a0, float a1, float a2);

    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace sound
}  // namespace resgen

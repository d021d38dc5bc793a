/*
 * Adds a reverb by running each stereo side through its own set of delay lines. Four combs work
 * side by side on the input, their sum passes through two allpasses in turn, and the result is
 * mixed onto the dry signal. The delay lines keep their contents between samples, so samples must
 * be fed in order.
 */
#include "tools/resgen/SoundReverb.h"

namespace resgen {
namespace sound {

namespace {

const size_t kCombs[] = {1116, 1188, 1277, 1356};
const size_t kAllpasses[] = {556, 441};
// Lengthens the right side's lines, for example from 1116 to 1139 samples, so that the two sides
// ring differently.
const size_t kStereoSpread = 23;
// Must stay below 1, or the combs would build up instead of dying away.
const float kFeedback = 0.8f;
const float kDamping = 0.3f;

class Channel {
public:
    explicit Channel(size_t spread) {
        for (size_t d : kCombs) m_Combs.emplace_back(d + spread, 0.0f);
        for (size_t d : kAllpasses) m_Allpasses.emplace_back(d + spread, 0.0f);
        m_CombAt.assign(m_Combs.size(), 0);
        m_Damped.assign(m_Combs.size(), 0.0f);
        m_AllpassAt.assign(m_Allpasses.size(), 0);
    }

    float Process(float x) {
        float sum = 0;
        for (size_t c = 0; c < m_Combs.size(); ++c) {
            std::vector<float>& line = m_Combs[c];
            // Reading the slot before overwriting it makes the delay exactly the line's length.
            const float out = line[m_CombAt[c]];
            // A one-pole low-pass in the feedback path, so high notes fade sooner than low ones.
            m_Damped[c] = out * (1 - kDamping) + m_Damped[c] * kDamping;
            line[m_CombAt[c]] = x + m_Damped[c] * kFeedback;
            m_CombAt[c] = (m_CombAt[c] + 1) % line.size();
            sum += out;
        }
        for (size_t a = 0; a < m_Allpasses.size(); ++a) {
            std::vector<float>& line = m_Allpasses[a];
            const float delayed = line[m_AllpassAt[a]];
            line[m_AllpassAt[a]] = sum + delayed * 0.5f;
            m_AllpassAt[a] = (m_AllpassAt[a] + 1) % line.size();
            sum = delayed - sum;
        }
        // Averages the four combs.
        return sum * 0.25f;
    }

private:
    std::vector<std::vector<float>> m_Combs, m_Allpasses;
    std::vector<size_t> m_CombAt, m_AllpassAt;
    std::vector<float> m_Damped;
};

}  // namespace

void AddReverb(Stereo& samples, float wet, bool loop) {
    Mono* channels[] = {&samples.left, &samples.right};
    for (int c = 0; c < 2; ++c) {
        Mono& dry = *channels[c];
        Channel reverb(c * kStereoSpread);
        // A loop is run through twice; only the second pass, which hears the end before the
        // start, is kept.
        if (loop)
            for (float s : dry) reverb.Process(s);
        Mono out(dry.size());
        for (size_t i = 0; i < dry.size(); ++i) out[i] = reverb.Process(dry[i]);
        for (size_t i = 0; i < dry.size(); ++i) dry[i] += out[i] * wet;
    }
}

}  // namespace sound
}  // namespace resgen

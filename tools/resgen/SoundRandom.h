// The seeded random source of the synthesised sounds.
#pragma once

#include <cstdint>

namespace resgen {
namespace sound {

// xorshift32: small, fast and the same on every machine.
class SoundRandom {
public:
    explicit SoundRandom(uint32_t seed) : m_State(seed * 2654435761u + 0x9e3779b9u) {
        if (!m_State) m_State = 1;
    }
    uint32_t Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // 0..1
    float Signed() { return Uniform() * 2.0f - 1.0f; }                 // -1..1
    float Range(float low, float high) { return low + (high - low) * Uniform(); }

private:
    uint32_t m_State;
};

}  // namespace sound
}  // namespace resgen

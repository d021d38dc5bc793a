/*
 * Serves queued scripted values first and otherwise steps one shared generator, whose state a
 * scripted draw leaves untouched.
 */
#include "game/Random.h"

unsigned int Random::s_state = 1;
std::deque<int> Random::s_script;

void Random::Seed(unsigned int seed) {
    s_state = seed;
    s_script.clear();
}

int Random::Next() {
    if (!s_script.empty()) {
        const int v = s_script.front();
        s_script.pop_front();
        return v;
    }
    // Linear congruential step with the constants of the original platform's runtime.
    s_state = s_state * 214013u + 2531011u;
    // Bits 16 to 30 of the state are the draw: from state 1 the step gives 2745024, and the draw
    // is 41.
    return static_cast<int>((s_state >> 16) & 0x7fffu);
}

void Random::Script(const std::vector<int>& values) { s_script.insert(s_script.end(), values.begin(), values.end()); }

std::size_t Random::ScriptedLeft() { return s_script.size(); }

// The game's one source of random numbers, 0 to 32767 like the C runtime the rules were tuned on.
// Every draw of the battle, the fleets and the scene goes through Random::Next, so a seed replays a
// whole game and tests can script the exact values a rule draws.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class Random {
public:
    enum { MAX = 32767 };

    // Restarts the generator's sequence; scripted values are dropped.
    static void Seed(unsigned int seed);
    // The next draw, 0..MAX: a scripted value while any is queued, else the generator's.
    static int Next();

    // Test hook: the next draws return these values, in order, before the generator resumes.
    static void Script(const std::vector<int>& values);
    static std::size_t ScriptedLeft();

private:
    static unsigned int s_state;
    static std::deque<int> s_script;
};

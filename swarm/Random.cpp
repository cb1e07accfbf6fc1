/*
 * Keeps one linear congruential sequence in a state shared by the whole process; each draw
 * advances it, and setting a saved state replays the draws that followed.
 */
#include "swarm/Random.h"

namespace {
std::uint32_t g_state = 1;
}

int NextRandom()
{
    g_state = g_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32 by definition
    // From state 1 the new state is 2745024, whose bits 16 to 30 give 41.
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

double UnitRandom()
{
    return static_cast<double>(NextRandom()) * kUnitScale;
}

std::uint32_t RandomState()
{
    return g_state;
}

void SetRandomStateForTesting(std::uint32_t state)
{
    g_state = state;
}


#pragma once

#include <cstdint>

// The one random generator of the program: a linear congruential generator whose state is 1
// when the process starts and is never reseeded, so every run sees the same sequence.
// Only CSwarm::Reset and CSwarm::Step draw from it.


// 1.0 / 32767 in double. Draws are multiplied by it rather than divided by 32767: the two
// differ in the last bit for some draws, and the swarm's arithmetic uses the product.
inline constexpr double kUnitScale = 1.0 / 32767.0;

// Advances the state and returns a draw from 0 to 32767.
int NextRandom();

// One draw scaled to [0, 1]: a draw of 0 gives exactly 0.0, a draw of 32767 exactly 1.0.
double UnitRandom();

// The generator's state, so that a test can check a draw count or put the sequence back
// where it found it. The program itself never sets it.
std::uint32_t RandomState();
void SetRandomStateForTesting(std::uint32_t state);


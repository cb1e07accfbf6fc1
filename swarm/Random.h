#pragma once

#include <cstdint>

// 1.0 / 32767 in double. Draws are multiplied by it rather than divided by 32767: the two
// differ in the last bit for some draws, and the swarm's arithmetic uses the product.
inline constexpr double kUnitScale = 1.0 / 32767.0;

// A linear congruential generator: each swarm draws from its own, so swarms in one process or
// in several threads never disturb one another. Seed 1 gives the sequence the program shows.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 1) : m_state(seed) {}

    // Advances the state and returns a draw from 0 to 32767.
    int NextRandom()
    {
        m_state = m_state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32 by definition
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

    // One draw scaled to [0, 1]: a draw of 0 gives exactly 0.0, a draw of 32767 exactly 1.0.
    double UnitRandom() { return static_cast<double>(NextRandom()) * kUnitScale; }

    // The state, so that a caller can count draws or put the sequence back where it was.
    std::uint32_t State() const { return m_state; }
    void SetState(std::uint32_t state) { m_state = state; }

private:
    std::uint32_t m_state;
};

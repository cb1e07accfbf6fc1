#include <gtest/gtest.h>

#include <cstdint>

#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

std::uint64_t Fnv1a64(std::uint64_t hash, std::uint32_t word)
{
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (word >> (8 * byte)) & 0xFFu;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// A build that keeps a value in double where the model rounds it to float (a vectoriser,
// a fused multiply-add, excess precision) still picks the same guides for the first Steps;
// the difference shows only tens of iterations later. A thousand Steps bring it out.
TEST(SwarmDeterminism, ThousandStepsFromAFreshProcessGiveTheSameNumbers)
{
    FreshGenerator fresh;
    CSwarm swarm;
    swarm.Reset();

    // Every Step's positions and costs go into the digest: a squared distance kept in double
    // may leave the positions after a thousand Steps as they were, but not every cost on the way.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (int n = 0; n < 1000; ++n) {
        swarm.Step();
        for (const Particle& p : swarm.m_particles) {
            for (float coordinate : p.position)
                hash = Fnv1a64(hash, Bits(coordinate));
            hash = Fnv1a64(hash, Bits(p.fitness));
        }
    }

    EXPECT_EQ(swarm.m_iteration, 1000);
    EXPECT_EQ(hash, 0x5BF533208A081E32ull) << std::hex << "digest 0x" << hash;
}

}  // namespace

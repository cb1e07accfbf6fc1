#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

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

std::vector<float> Positions(const CSwarm& swarm)
{
    std::vector<float> all;
    for (const Particle& p : swarm.m_particles)
        all.insert(all.end(), p.position.begin(), p.position.end());
    return all;
}

// Each swarm draws from its own generator: two swarms stepped in turn, or in two threads,
// end where each ends alone.
TEST(SwarmDeterminism, SwarmsInOneProcessDoNotDisturbEachOther)
{
    constexpr int kSteps = 60;
    const auto run = [](CSwarm& swarm) {
        swarm.Reset();
        for (int n = 0; n < kSteps; ++n)
            swarm.Step();
    };
    CSwarm aloneA(40, 3, 6, 2.0f, 1), aloneB(25, 3, 9, 3.0f, 99);
    run(aloneA);
    run(aloneB);

    CSwarm turnA(40, 3, 6, 2.0f, 1), turnB(25, 3, 9, 3.0f, 99);
    turnA.Reset();
    turnB.Reset();
    for (int n = 0; n < kSteps; ++n) {
        turnA.Step();
        turnB.Step();
    }
    EXPECT_EQ(Positions(turnA), Positions(aloneA));
    EXPECT_EQ(Positions(turnB), Positions(aloneB));

    CSwarm threadA(40, 3, 6, 2.0f, 1), threadB(25, 3, 9, 3.0f, 99);
    std::thread other([&] { run(threadB); });
    run(threadA);
    other.join();
    EXPECT_EQ(Positions(threadA), Positions(aloneA));
    EXPECT_EQ(Positions(threadB), Positions(aloneB));

    CSwarm otherSeed(40, 3, 6, 2.0f, 2);
    run(otherSeed);
    EXPECT_NE(Positions(otherSeed), Positions(aloneA));
}

}  // namespace

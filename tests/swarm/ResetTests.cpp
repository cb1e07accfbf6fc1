/*
 * Checks what a swarm holds after construction and after Reset by working out the same numbers a
 * second way. DrawsAfter replays the generator from a known state, and ExpectResetFrom walks
 * particles and then targets, using up those draws in order. The tests differ in the state they
 * start from: a fresh seed, a state chosen to give an extreme draw, or wherever earlier Steps left
 * the generator. What a Reset must leave alone, the best positions, is compared with copies taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "swarm/Random.h"
#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

// The draws that follow `state`, taken from a copy of the generator's arithmetic.
std::vector<int> DrawsAfter(std::uint32_t state, std::size_t count)
{
    std::vector<int> draws;
    for (std::size_t n = 0; n < count; ++n) {
        state = StateAfterDraws(state, 1);
        // The state advances first and the draw is then its bits 16 to 30: state 1 becomes
        // 2745024, and 2745024 >> 16 is 41.
        draws.push_back(static_cast<int>((state >> 16) & 0x7FFFu));
    }
    return draws;
}

// Checks every particle and target of a swarm just reset from `state` against the draws
// in the order the reset takes them: D per particle, then D + 1 per target.
void ExpectResetFrom(const CSwarm& swarm, std::uint32_t state)
{
    const auto P = static_cast<std::size_t>(swarm.m_particleCount);
    const auto D = static_cast<std::size_t>(swarm.m_dimensions);
    const auto T = static_cast<std::size_t>(swarm.m_targetCount);
    // With the defaults this is 200 * 3 + 30 * 4 = 720 draws; the size checks below keep `next`
    // within them.
    const std::vector<int> draws = DrawsAfter(state, P * D + T * (D + 1));
    const double space = swarm.m_spaceSize;
    std::size_t next = 0;

    ASSERT_EQ(swarm.m_particles.size(), P);
    for (const Particle& p : swarm.m_particles) {
        ASSERT_EQ(p.position.size(), D);
        // The product is formed in double and rounded to float once, at the end; comparing bits
        // catches a rounding made anywhere else that changes the result.
        for (float coordinate : p.position)
            ASSERT_EQ(Bits(coordinate), Bits(static_cast<float>((draws[next++] * kUnitScale) * space)));
        EXPECT_EQ(p.previousPosition, p.position);
        // Only the size is common to all resets: the contents are zeros after a first one and the
        // old bests after a later one.
        EXPECT_EQ(p.bestPosition.size(), D);
        EXPECT_EQ(p.fitness, kFloatMax);
        EXPECT_EQ(p.bestFitness, kFloatMax);
    }
    ASSERT_EQ(swarm.m_targets.size(), T);
    for (const FloatVector& target : swarm.m_targets) {
        ASSERT_EQ(target.size(), D + 1);
        for (std::size_t i = 0; i < D; ++i)
            ASSERT_EQ(Bits(target[i]), Bits(static_cast<float>((draws[next++] * kUnitScale) * space)));
        // The last element is the target's weight, which is not multiplied by the space and so
        // stays from 0 to 1.
        ASSERT_EQ(Bits(target[D]), Bits(static_cast<float>(draws[next++] * kUnitScale)));
    }
    // One draw too many or too few would leave another state here, even with every position right.
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(state, draws.size()));
    EXPECT_EQ(swarm.m_iteration, 0);
}

TEST(SwarmConstruction, HoldsItsParametersAndDrawsNothing)
{
    const CSwarm defaults;
    EXPECT_EQ(defaults.m_particleCount, 200);
    EXPECT_EQ(defaults.m_dimensions, 3);
    EXPECT_EQ(defaults.m_targetCount, 30);
    EXPECT_EQ(defaults.m_spaceSize, 2.0f);
    EXPECT_TRUE(defaults.m_particles.empty());
    EXPECT_TRUE(defaults.m_targets.empty());
    EXPECT_TRUE(defaults.m_globalBest.empty());
    EXPECT_EQ(defaults.m_iteration, 0);

    EXPECT_EQ(defaults.Seed(), 1u);
    // The state still equals the seed, which shows that construction took no draw.
    EXPECT_EQ(defaults.m_random.State(), 1u);

    const CSwarm chosen(7, 2, 4, 0.25f, 4294967295u);
    EXPECT_EQ(chosen.m_particleCount, 7);
    EXPECT_EQ(chosen.m_dimensions, 2);
    EXPECT_EQ(chosen.m_targetCount, 4);
    EXPECT_EQ(chosen.m_spaceSize, 0.25f);
    EXPECT_EQ(chosen.Seed(), 4294967295u);
    EXPECT_EQ(chosen.m_random.State(), 4294967295u);
}

TEST(SwarmReset, FirstResetOfAFreshProcess)
{
    CSwarm swarm;
    swarm.Reset();

    // 41 is the first draw from seed 1, written out so that this check does not depend on
    // DrawsAfter.
    EXPECT_EQ(Bits(swarm.m_particles[0].position[0]), Bits(static_cast<float>((41 * kUnitScale) * 2.0)));
    ExpectResetFrom(swarm, 1);
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(1, 720));
    for (const Particle& p : swarm.m_particles)
        EXPECT_EQ(p.bestPosition, FloatVector(3, 0.0f));
    EXPECT_TRUE(swarm.m_globalBest.empty());

    for (const Particle& p : swarm.m_particles)
        for (float coordinate : p.position) {
            EXPECT_GE(coordinate, 0.0f);
            // The upper end is included: a draw of 32767 scales to exactly 1, giving 2 here.
            EXPECT_LE(coordinate, 2.0f);
        }
    for (const FloatVector& target : swarm.m_targets) {
        EXPECT_GE(target.back(), 0.0f);
        EXPECT_LE(target.back(), 1.0f);
    }
}

TEST(SwarmReset, DrawsFromItsOwnSeed)
{
    // 0 and 4294967295 are the ends of the 32-bit range; a seed of 0 must be used as it stands,
    // not replaced by a default.
    for (const std::uint32_t seed : {0u, 7u, 4294967295u}) {
        SCOPED_TRACE(seed);
        CSwarm swarm(5, 3, 4, 1.5f, seed);
        swarm.Reset();
        ExpectResetFrom(swarm, seed);
    }
}

TEST(SwarmReset, ExtremeDrawsGiveTheCubesEdgesAndTheWeightsEnds)
{
    // One particle of one coordinate and no target: the first draw is that coordinate.
    // No particle and no coordinates: the first draw is the only target's weight.
    struct Case {
        std::int32_t particles, dimensions, targets;
        float space;
        int draw;
        float expected;
    };
    const Case cases[] = {
        {1, 1, 0, 2.0f, 0, 0.0f},       {1, 1, 0, 2.0f, 32767, 2.0f},
        {1, 1, 0, 3.7f, 32767, 3.7f},   {0, 0, 1, 2.0f, 0, 0.0f},
        {0, 0, 1, 2.0f, 32767, 1.0f},   {0, 0, 1, 3.7f, 32767, 1.0f},  // weights are not scaled
    };
    for (const Case& c : cases) {
        CSwarm swarm(c.particles, c.dimensions, c.targets, c.space);
        // Set after construction and before Reset, which carries on from the current state instead
        // of going back to the seed.
        swarm.m_random.SetState(StateBeforeDraw(c.draw));
        swarm.Reset();
        // With no dimensions a target holds its weight alone, so the weight is at index 0.
        const float value = c.particles > 0 ? swarm.m_particles[0].position[0] : swarm.m_targets[0][0];
        EXPECT_EQ(value, c.expected) << "draw " << c.draw << " space " << c.space;
    }
}

// The parameter is the number of Steps between the two Resets; with 0 the bests to be kept are
// still the zeros and the empty global best of a first Reset.
class SwarmSecondReset : public ::testing::TestWithParam<int> {};

TEST_P(SwarmSecondReset, ContinuesTheSequenceAndKeepsOldBests)
{
    CSwarm swarm;
    swarm.Reset();
    const int stepsBetween = GetParam();
    for (int n = 0; n < stepsBetween; ++n)
        swarm.Step();

    std::vector<FloatVector> bestPositions;
    for (const Particle& p : swarm.m_particles)
        bestPositions.push_back(p.bestPosition);
    const FloatVector globalBest = swarm.m_globalBest;
    const FloatVector firstPosition = swarm.m_particles[0].position;
    // Read after the Steps, so that whatever they drew is already behind the second Reset's first
    // draw.
    const std::uint32_t before = swarm.m_random.State();

    swarm.Reset();

    ExpectResetFrom(swarm, before);
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(before, 720));
    // A Reset that went back to the seed would repeat the first position.
    EXPECT_NE(swarm.m_particles[0].position, firstPosition);
    for (std::size_t i = 0; i < swarm.m_particles.size(); ++i)
        EXPECT_EQ(swarm.m_particles[i].bestPosition, bestPositions[i]) << "particle " << i;
    EXPECT_EQ(swarm.m_globalBest, globalBest);
}

INSTANTIATE_TEST_SUITE_P(StepsInBetween, SwarmSecondReset, ::testing::Values(0, 3));

}  // namespace

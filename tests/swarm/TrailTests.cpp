/*
 * Checks SwarmTrail against a plain record of the same moves. StepEnds steps a swarm and notes
 * each particle's previousPosition, the tests hand the same particles to Record, and ExpectNewest
 * compares the two from the newest step backwards. A compared Record has to follow directly on its
 * step, because the next Step overwrites previousPosition. The remaining checks cover a change of
 * length, a change of swarm and the limits on the length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "swarm/Swarm.h"
#include "swarm/SwarmTrail.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

// Each step's previous positions, as a trail should have kept them: ends[k][p] after step k+1.
std::vector<std::vector<FloatVector>> StepEnds(CSwarm& swarm, int steps)
{
    std::vector<std::vector<FloatVector>> ends;
    for (int k = 0; k < steps; ++k) {
        swarm.Step();
        std::vector<FloatVector> step;
        for (const Particle& p : swarm.m_particles)
            step.push_back(p.previousPosition);
        ends.push_back(step);
    }
    return ends;
}

// Whether the trail holds exactly the newest `count` of `ends`, newest first, bit for bit.
void ExpectNewest(const SwarmTrail& trail, const std::vector<std::vector<FloatVector>>& ends, int count)
{
    // Checked first, so that the loop asks End for no step beyond those kept. An ASSERT here
    // leaves just this helper; the calling test carries on.
    ASSERT_EQ(trail.Kept(), count);
    for (int back = 0; back < count; ++back) {
        // The newest step is the last entry: with 9 entries, back 0 reads ends[8] and back 3 reads
        // ends[5].
        const std::vector<FloatVector>& step = ends[ends.size() - 1 - static_cast<std::size_t>(back)];
        for (std::size_t p = 0; p < step.size(); ++p)
            for (std::size_t i = 0; i < 3; ++i)
                ASSERT_EQ(Bits(trail.End(p, back)[i]), Bits(step[p][i])) << "back " << back << " particle " << p;
    }
}

TEST(SwarmTrail, KeepsTheNewestEndsOfEachMove)
{
    CSwarm swarm(7, 3, 4, 2.0f, 5);
    swarm.Reset();
    SwarmTrail trail(4);
    SwarmTrail off(0);
    std::vector<std::vector<FloatVector>> ends;
    // With room for 4 moves the count goes 1, 2, 3, 4 and then stays at 4; after the ninth step
    // the trail holds steps 6 to 9.
    for (int k = 1; k <= 9; ++k) {
        const auto step = StepEnds(swarm, 1);
        ends.push_back(step.front());
        trail.Record(swarm.m_particles);
        off.Record(swarm.m_particles);
        ExpectNewest(trail, ends, std::min(k, 4));
    }
    EXPECT_EQ(trail.Particles(), 7u);
    EXPECT_EQ(trail.Dimensions(), 3u);
    EXPECT_EQ(off.Kept(), 0);

    // Shorter keeps the newest; longer keeps what there is and fills as the swarm moves.
    trail.SetMoves(2);
    ExpectNewest(trail, ends, 2);
    trail.SetMoves(5);
    ExpectNewest(trail, ends, 2);
    // Steps 8 and 9 survived the shortening. Four more make six, so step 8 drops out and steps 9
    // to 13 remain.
    for (int k = 0; k < 4; ++k) {
        ends.push_back(StepEnds(swarm, 1).front());
        trail.Record(swarm.m_particles);
    }
    ExpectNewest(trail, ends, 5);

    trail.Clear();
    EXPECT_EQ(trail.Kept(), 0);
}

TEST(SwarmTrail, StartsOverForAnotherSwarmAndIgnoresOneNeverReset)
{
    CSwarm small(3, 3, 2, 2.0f, 1), large(5, 3, 2, 2.0f, 1), never(5, 3, 2, 2.0f, 1);
    small.Reset();
    large.Reset();
    SwarmTrail trail(3);
    small.Step();
    trail.Record(small.m_particles);
    trail.Record(small.m_particles);
    trail.Record(never.m_particles);  // no particles yet
    // Both records of the same step count, and the empty particle list neither added a move nor
    // cleared the trail.
    EXPECT_EQ(trail.Kept(), 2);
    const auto ends = StepEnds(large, 1);
    trail.Record(large.m_particles);
    EXPECT_EQ(trail.Particles(), 5u);
    ExpectNewest(trail, ends, 1);
}

TEST(SwarmTrail, LengthsOutsideZeroToAHundredAreRefused)
{
    EXPECT_THROW(SwarmTrail(-1), std::invalid_argument);
    EXPECT_THROW(SwarmTrail(101), std::invalid_argument);
    SwarmTrail trail(100);
    EXPECT_THROW(trail.SetMoves(101), std::invalid_argument);
    EXPECT_EQ(trail.Moves(), 100);

    // The last number is too large for 64 bits, yet the message has to repeat its digits as
    // written.
    const struct {
        WholeInput moves;
        std::optional<std::string> problem;
    } cases[] = {
        {0, std::nullopt},
        {100, std::nullopt},
        {-1, "trails must be at least 0, not -1"},
        {101, "trails 101 is too large (at most 100)"},
        {WholeInput(0, 1, "99999999999999999999"), "trails 99999999999999999999 is too large (at most 100)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrailMovesProblem(c.moves, "trails"), c.problem) << Written(c.moves);
}

}  // namespace

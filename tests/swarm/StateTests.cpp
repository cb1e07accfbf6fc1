#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

// Every number of a state as bits, so that a NaN or a negative zero counts too.
std::vector<std::uint32_t> BitsOf(const SwarmState& state)
{
    std::vector<std::uint32_t> bits{static_cast<std::uint32_t>(state.m_iteration),
                                    state.m_random.State(),
                                    static_cast<std::uint32_t>(state.m_particles.size()),
                                    static_cast<std::uint32_t>(state.m_targets.size())};
    const auto add = [&](const FloatVector& values) {
        bits.push_back(static_cast<std::uint32_t>(values.size()));
        for (const float v : values)
            bits.push_back(Bits(v));
    };
    for (const Particle& p : state.m_particles) {
        add(p.position);
        add(p.bestPosition);
        add(p.previousPosition);
        bits.push_back(Bits(p.fitness));
        bits.push_back(Bits(p.bestFitness));
    }
    for (const FloatVector& target : state.m_targets)
        add(target);
    add(state.m_globalBest);
    return bits;
}

struct Shape {
    std::int32_t particles, dimensions, targets;
    float space;
    std::uint32_t seed;
};

CSwarm Make(const Shape& s, std::uint32_t seed) { return CSwarm(s.particles, s.dimensions, s.targets, s.space, seed); }

// A run after the state was taken that draws from every part of it: steps (the particles, the
// targets, the generator), a reset (which keeps the old personal bests), and steps again.
std::vector<std::vector<std::uint32_t>> GoOn(CSwarm& swarm)
{
    std::vector<std::vector<std::uint32_t>> seen;
    for (int n = 0; n < 12; ++n) {
        swarm.Step();
        seen.push_back(BitsOf(swarm.State()));
    }
    swarm.Reset();
    seen.push_back(BitsOf(swarm.State()));
    for (int n = 0; n < 5; ++n) {
        swarm.Step();
        seen.push_back(BitsOf(swarm.State()));
    }
    return seen;
}

}  // namespace

// A copy of the state, restored into another swarm of the same shape (of another seed, so that
// nothing comes from its own start), goes on exactly as the swarm it was taken from.
TEST(SwarmState, RestoredCopyGoesOnBitForBitAsTheOriginal)
{
    struct Case {
        Shape shape;
        int resets, steps;  // before the copy is taken
    };
    const Case cases[] = {
        {{200, 3, 30, 2.0f, 1}, 1, 0},       // just reset
        {{40, 3, 6, 2.0f, 7}, 1, 25},        // on the way
        {{9, 2, 1, 0.5f, 0}, 2, 3},          // two coordinates, after a second reset
        {{31, 3, 6, 2.0f, 4294967295u}, 0, 0},  // never reset: the copy is empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.particles << " particles, " << c.resets
                                        << " resets, " << c.steps << " steps");
        CSwarm original = Make(c.shape, c.shape.seed);
        for (int n = 0; n < c.resets; ++n)
            original.Reset();
        for (int n = 0; n < c.steps; ++n)
            original.Step();
        const SwarmState copy = original.State();

        CSwarm other = Make(c.shape, c.shape.seed + 1);
        other.Reset();
        other.Step();
        other.Restore(copy);
        EXPECT_EQ(BitsOf(other.State()), BitsOf(copy));

        const auto expected = GoOn(original);
        EXPECT_EQ(GoOn(other), expected);
        // The copy is a value: the runs since left it as it was taken.
        other.Restore(copy);
        EXPECT_EQ(GoOn(other), expected);
    }
}

// A state from a swarm of another shape would have Step read past its coordinates: it is
// refused, and the swarm keeps its own.
TEST(SwarmState, RestoreRefusesAStateOfAnotherShape)
{
    const Shape shape{8, 3, 4, 2.0f, 1};
    CSwarm swarm = Make(shape, 1);
    swarm.Reset();
    swarm.Step();
    const auto before = BitsOf(swarm.State());

    const std::function<void(SwarmState&)> changes[] = {
        [](SwarmState& s) { s.m_particles.pop_back(); },
        [](SwarmState& s) { s.m_targets.push_back(s.m_targets.back()); },
        [](SwarmState& s) { s.m_targets[2].pop_back(); },
        [](SwarmState& s) { s.m_particles[5].position.push_back(1.0f); },
        [](SwarmState& s) { s.m_particles[1].bestPosition.pop_back(); },
        [](SwarmState& s) { s.m_particles[7].previousPosition.clear(); },
        [](SwarmState& s) { s.m_globalBest.pop_back(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        SwarmState other = swarm.State();
        changes[i](other);
        EXPECT_FALSE(swarm.Fits(other));
        EXPECT_THROW(swarm.Restore(other), std::invalid_argument);
        EXPECT_EQ(BitsOf(swarm.State()), before);
    }

    // A swarm of two coordinates' state, and one of another swarm's shape, whole.
    CSwarm flat(8, 2, 4, 2.0f, 1);
    flat.Reset();
    EXPECT_THROW(swarm.Restore(flat.State()), std::invalid_argument);
    EXPECT_THROW(flat.Restore(swarm.State()), std::invalid_argument);
    EXPECT_EQ(BitsOf(swarm.State()), before);
}

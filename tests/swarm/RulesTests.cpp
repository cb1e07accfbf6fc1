#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "swarm/Swarm.h"
#include "swarm/SwarmRules.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const SwarmRulesNames kNames{"--inertia", "--cognitive", "--social", "--max-speed"};

SwarmRules Rules(double inertia, double cognitive, double social,
                 std::optional<double> maxSpeed = std::nullopt)
{
    return {inertia, cognitive, social, maxSpeed};
}

SwarmRulesInput Input(const SwarmRules& rules)
{
    SwarmRulesInput input;
    input.inertia = rules.inertia;
    input.cognitive = rules.cognitive;
    input.social = rules.social;
    if (rules.maxSpeed)
        input.maxSpeed = RealInput(*rules.maxSpeed);
    return input;
}

TEST(SwarmRulesCheck, AcceptsTheDefaultsAndTheEdges)
{
    EXPECT_EQ(SwarmRulesProblem(SwarmRulesInput(), kNames), std::nullopt);
    EXPECT_EQ(RulesOf(SwarmRulesInput()), SwarmRules());
    for (const SwarmRules& rules :
         {Rules(0, 0, 0, 1e6), Rules(1, 4, 4, 5e-324), Rules(-0.0, -0.0, 4, 1),
          Rules(0.5, 1.49445, 1.49445, 0.1)}) {
        EXPECT_EQ(SwarmRulesProblem(Input(rules), kNames), std::nullopt)
            << rules.inertia << " " << rules.cognitive << " " << rules.social;
        EXPECT_EQ(RulesOf(Input(rules)), rules);
    }
}

TEST(SwarmRulesCheck, NamesTheFirstRuleItCannotUse)
{
    struct Case {
        SwarmRules rules;
        const char* problem;
    };
    const Case cases[] = {
        {Rules(kNaN, 2, 2), "--inertia must be a finite number, not nan"},
        {Rules(-kNaN, 2, 2), "--inertia must be a finite number, not nan"},
        {Rules(kInf, 2, 2), "--inertia must be a finite number, not inf"},
        {Rules(-kInf, 2, 2), "--inertia must be a finite number, not -inf"},
        {Rules(1.0000000000000002, 2, 2), "--inertia must be from 0 to 1, not 1.0000000000000002"},
        {Rules(-1e-300, 2, 2), "--inertia must be from 0 to 1, not -1e-300"},
        {Rules(0, 4.5, 2), "--cognitive must be from 0 to 4, not 4.5"},
        {Rules(0, -2, 2), "--cognitive must be from 0 to 4, not -2"},
        {Rules(0, kInf, 2), "--cognitive must be a finite number, not inf"},
        {Rules(0, 2, kNaN), "--social must be a finite number, not nan"},
        {Rules(0, 2, 4.000000000000001), "--social must be from 0 to 4, not 4.000000000000001"},
        {Rules(0, 2, 2, 0.0), "--max-speed must be greater than 0, not 0"},
        {Rules(0, 2, 2, -0.0), "--max-speed must be greater than 0, not -0"},
        {Rules(0, 2, 2, -3.5), "--max-speed must be greater than 0, not -3.5"},
        {Rules(0, 2, 2, kNaN), "--max-speed must be a finite number, not nan"},
        {Rules(0, 2, 2, kInf), "--max-speed must be a finite number, not inf"},
        {Rules(0, 2, 2, 1000000.5), "--max-speed must be at most 1000000, not 1000000.5"},
        {Rules(0, 2, 2, 1e300), "--max-speed must be at most 1000000, not 1e+300"},
        // The first bad rule is the one named.
        {Rules(2, 5, 5, 0.0), "--inertia must be from 0 to 1, not 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwarmRulesProblem(Input(c.rules), kNames), std::optional<std::string>(c.problem));

    // The user's own words, and the names a front end gives (here the defaults, Python's).
    SwarmRulesInput typed;
    typed.maxSpeed = RealInput(kInf, "1e999");
    EXPECT_EQ(SwarmRulesProblem(typed),
              std::optional<std::string>("max_speed must be a finite number, not 1e999"));
    typed = SwarmRulesInput();
    typed.social = RealInput(kNaN, "NaN");
    EXPECT_EQ(SwarmRulesProblem(typed),
              std::optional<std::string>("social must be a finite number, not NaN"));
}

TEST(SwarmRules, TheSwarmKeepsTheRulesItWasMadeWith)
{
    EXPECT_EQ(CSwarm().Rules(), SwarmRules());
    const SwarmRules rules = Rules(0.25, 1, 3, 0.5);
    EXPECT_EQ(CSwarm(5, 3, 2, 2.0f, 9, rules).Rules(), rules);
}

// A particle with a coordinate that is not a number, or is infinite, is as far as can be
// from every target: it costs +infinity, and its best stays where it was.
TEST(SwarmRules, ANonFiniteCoordinateCostsInfinityAndNeverBecomesABest)
{
    CSwarm swarm(4, 3, 6, 2.0f, 3);
    swarm.Reset();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float bad : {nan, -nan, inf, -inf}) {
        for (std::size_t i = 0; i < 3; ++i) {
            for (const float best : {kFloatMax, 7.5f}) {
                Particle p = swarm.m_particles[0];
                p.position[i] = bad;
                p.bestFitness = best;
                p.bestPosition = {0.5f, 0.25f, 0.125f};
                SwarmStepAccess::EvaluateParticle(swarm, p);
                EXPECT_EQ(Bits(p.fitness), Bits(inf)) << bad << " at " << i;
                EXPECT_EQ(Bits(p.bestFitness), Bits(best)) << bad << " at " << i;
                EXPECT_EQ(p.bestPosition, FloatVector({0.5f, 0.25f, 0.125f}));
            }
        }
    }
}

// A step that is not a number is no step beyond the limit: the limit leaves it NaN rather
// than making it a step of the limit's length. An infinite guide with a first draw of 0
// makes the pull towards it infinity times 0.
TEST(SwarmRules, TheSpeedLimitLeavesANaNStepNaN)
{
    CSwarm swarm(1, 3, 1, 2.0f, 1, Rules(0.5, 2, 2, 0.25));
    swarm.m_random.SetState(StateBeforeDraw(0));
    swarm.m_globalBest = {std::numeric_limits<float>::infinity(), 1.0f, 1.0f};
    Particle p;
    p.position = {1.0f, 1.0f, 1.0f};
    p.previousPosition = {1.0f, 1.0f, 1.0f};
    p.bestPosition = {1.0f, 1.0f, 1.0f};
    SwarmStepAccess::MoveParticle(swarm, p);
    EXPECT_TRUE(std::isnan(p.position[0])) << p.position[0];
    EXPECT_EQ(p.previousPosition, FloatVector({1.0f, 1.0f, 1.0f}));
}

// The limit bounds each coordinate's step from both sides, the inertia term carrying the
// last move on: at 0 after a move of -3, with no pull, the step is 0.5 * -3 = -1.5, cut to -1.
TEST(SwarmRules, InertiaCarriesTheLastMoveOnAndTheLimitCutsIt)
{
    struct Case {
        std::optional<double> limit;
        float expected;
    };
    for (const Case c : {Case{std::nullopt, -1.5f}, Case{1.0, -1.0f}, Case{2.0, -1.5f}}) {
        CSwarm swarm(1, 1, 1, 2.0f, 1, Rules(0.5, 2, 2, c.limit));
        swarm.m_globalBest = {0.0f};
        Particle p;
        p.position = {0.0f};
        p.previousPosition = {3.0f};
        p.bestPosition = {0.0f};
        SwarmStepAccess::MoveParticle(swarm, p);
        EXPECT_EQ(Bits(p.position[0]), Bits(c.expected));
        EXPECT_EQ(p.previousPosition, FloatVector({0.0f}));
    }
}

TEST(SwarmMeasures, AResetSwarmHasNotMovedAndAnEmptyOneMeasuresNothing)
{
    CSwarm empty(0);
    empty.Reset();
    EXPECT_TRUE(std::isnan(empty.Measures().diversity));
    EXPECT_TRUE(std::isnan(empty.Measures().speed));

    CSwarm swarm(2, 3, 1, 2.0f, 1);
    swarm.Reset();
    swarm.m_particles[0].position = {0.0f, 0.0f, 0.0f};
    swarm.m_particles[1].position = {2.0f, 4.0f, 4.0f};
    swarm.m_particles[0].previousPosition = swarm.m_particles[0].position;
    swarm.m_particles[1].previousPosition = {2.0f, 4.0f, 1.0f};
    // The centroid is (1, 2, 2), 3 from each; the second particle moved 3.
    EXPECT_EQ(swarm.Measures().diversity, 3.0f);
    EXPECT_EQ(swarm.Measures().speed, 1.5f);
}

// Inertia 1 with both weights at 4 sends a swarm off to infinity and NaN; it must still run
// to the end and never cost NaN.
TEST(SwarmRules, ADivergingSwarmRunsToItsEndWithoutANaNCost)
{
    CSwarm swarm(12, 3, 4, 2.0f, 5, Rules(1, 4, 4));
    swarm.Reset();
    bool diverged = false;
    for (int n = 0; n < 100000; ++n) {
        swarm.Step();
        for (const Particle& p : swarm.m_particles) {
            ASSERT_FALSE(std::isnan(p.fitness)) << "step " << n;
            ASSERT_FALSE(std::isnan(p.bestFitness)) << "step " << n;
            diverged |= !std::isfinite(p.position[0]);
        }
    }
    EXPECT_EQ(swarm.m_iteration, 100000);
    EXPECT_TRUE(diverged);
}

}  // namespace

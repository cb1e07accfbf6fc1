#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <random>
#include <limits>
#include <vector>

#include "swarm/Random.h"
#include "swarm/Swarm.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Particle MakeParticle(FloatVector position)
{
    Particle p;
    p.position = position;
    p.previousPosition = position;
    p.bestPosition = FloatVector(position.size(), 0.0f);
    return p;
}

// Step's parts read what only a Step provides (the guide, coordinates of the swarm's
// dimensions), so nothing outside the swarm reaches them; ChooseGuide, which the trace tool
// uses, stays open. The same calls on a class that offers them show the checks can pass.
template <class S>
concept CanMove = requires(S& s, Particle& p) { s.MoveParticle(p); };
template <class S>
concept CanEvaluate = requires(const S& s, Particle& p) { s.EvaluateParticle(p); };
template <class S>
concept CanMeasure = requires(const S& s, const Particle& p, const FloatVector& t) {
    { s.DistanceToTarget(p, t) } -> std::same_as<float>;
};
struct OpenParts {
    void MoveParticle(Particle&);
    void EvaluateParticle(Particle&) const;
    float DistanceToTarget(const Particle&, const FloatVector&) const;
};
static_assert(CanMove<OpenParts> && CanEvaluate<OpenParts> && CanMeasure<OpenParts>);
static_assert(!CanMove<CSwarm> && !CanEvaluate<CSwarm> && !CanMeasure<CSwarm>);
static_assert(requires(const CSwarm& s) { { s.ChooseGuide() } -> std::same_as<std::size_t>; });

TEST(SwarmStep, FiguresOfAFreshProcess)
{
    CSwarm swarm;
    swarm.Reset();
    const std::vector<FloatVector> targets = swarm.m_targets;

    std::uint32_t before = swarm.m_random.State();
    swarm.Step();
    EXPECT_EQ(swarm.m_iteration, 1);
    ASSERT_EQ(swarm.ChooseGuide(), 161u);
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(before, 1200));
    const Particle& guide = swarm.m_particles[161];
    EXPECT_EQ(swarm.m_globalBest, guide.previousPosition);
    EXPECT_EQ(guide.position, guide.previousPosition);  // at its best and the guide's place
    // Every first evaluation after a reset is a new personal best where the weight is above 0.
    for (const Particle& p : swarm.m_particles) {
        EXPECT_EQ(p.bestPosition, p.previousPosition);
        EXPECT_EQ(p.bestFitness, p.fitness);
    }

    before = swarm.m_random.State();
    swarm.Step();
    EXPECT_EQ(swarm.m_iteration, 2);
    EXPECT_EQ(swarm.ChooseGuide(), 101u);
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(before, 1200));
    EXPECT_EQ(swarm.m_targets, targets);
    for (const Particle& p : swarm.m_particles) {
        EXPECT_EQ(p.position.size(), 3u);
        EXPECT_EQ(p.previousPosition.size(), 3u);
        EXPECT_EQ(p.bestPosition.size(), 3u);
    }
}

TEST(SwarmStep, EmptySwarmIsLeftAloneAndDrawsNothing)
{
    struct Case {
        const char* name;
        std::int32_t particles, targets;
        bool reset;
    };
    const Case cases[] = {
        {"never reset", 200, 30, false},
        {"no particles", 0, 30, true},
        {"no targets", 200, 0, true},
    };
    for (const Case& c : cases) {
        CSwarm swarm(c.particles, 3, c.targets);
        if (c.reset)
            swarm.Reset();
        const std::uint32_t before = swarm.m_random.State();
        const std::vector<Particle> particles = swarm.m_particles;

        swarm.Step();
        swarm.Step();

        EXPECT_EQ(swarm.m_random.State(), before) << c.name;
        EXPECT_EQ(swarm.m_iteration, 0) << c.name;
        EXPECT_TRUE(swarm.m_globalBest.empty()) << c.name;
        ASSERT_EQ(swarm.m_particles.size(), particles.size()) << c.name;
        for (std::size_t i = 0; i < particles.size(); ++i) {
            EXPECT_EQ(swarm.m_particles[i].position, particles[i].position) << c.name;
            EXPECT_EQ(swarm.m_particles[i].fitness, particles[i].fitness) << c.name;
        }
    }
}

TEST(SwarmDistance, RoundsWhereTheModelRounds)
{
    struct Case {
        FloatVector position, target;
        float expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 12.0f, 0.5f}, 13.0f},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1e30f}, 0.0f},  // the weight takes no part
        // Keeping a difference or a square in double, summing in float or taking the root
        // of a float would each give 2.77615762 here.
        {{0.972936809f, 0.959519923f, -0.668509007f},
         {-1.55668461f, -0.0693525299f, -0.169020459f, 0.5f},
         2.77615786f},
    };
    const CSwarm swarm;
    for (const Case& c : cases) {
        const Particle p = MakeParticle(c.position);
        EXPECT_EQ(Bits(SwarmStepAccess::DistanceToTarget(swarm, p, c.target)), Bits(c.expected))
            << c.expected;
    }
}

TEST(SwarmEvaluate, CostAndPersonalBest)
{
    const float tiny = std::ldexp(1.5f, -24);            // 1 + tiny is not a float
    const float justAboveOne = std::nextafter(1.0f, 2.0f);  // float(1 + tiny)
    const FloatVector oldBest = {9.0f, 9.0f, 9.0f};
    struct Case {
        const char* name;
        FloatVector position;
        std::vector<FloatVector> targets;
        float bestFitnessBefore;
        float expectedFitness;
        bool replacesBest;
    };
    const Case cases[] = {
        {"equal distances: the earlier target's weight", {0, 0, 0},
         {{1, 0, 0, 0.5f}, {-1, 0, 0, 0.25f}}, kFloatMax, 8.0f, true},
        {"equal distances, weights swapped", {0, 0, 0},
         {{1, 0, 0, 0.25f}, {-1, 0, 0, 0.5f}}, kFloatMax, 32.0f, true},
        {"nearest weight 0, unmeasured best", {0.5f, 0, 0},
         {{0, 0, 0, 0.0f}, {2, 0, 0, 1.0f}}, kFloatMax, kInf, false},
        {"nearest weight 0, measured best", {0.5f, 0, 0},
         {{0, 0, 0, 0.0f}, {2, 0, 0, 1.0f}}, 7.0f, kInf, false},
        {"below the best, float of it equal", {tiny, 0, 0},
         {{0, 0, 0, 1.0f}}, justAboveOne, justAboveOne, true},
        {"equal to the best", {0.5f, 0, 0}, {{0, 0, 0, 1.0f}}, 1.5f, 1.5f, false},
        {"above the best", {0.5f, 0, 0}, {{0, 0, 0, 1.0f}}, 1.25f, 1.5f, false},
        // Rounding the distance plus one, or the squared weight, to float would change this.
        {"cost in double", {1.81763685f, 0.938464701f, 1.10156929f},
         {{0.383488208f, 1.43429613f, 1.0819478f, 0.549668849f}}, kFloatMax, 8.33257389f, true},
    };
    for (const Case& c : cases) {
        CSwarm swarm(1, 3, static_cast<std::int32_t>(c.targets.size()));
        swarm.m_targets = c.targets;
        Particle p = MakeParticle(c.position);
        p.bestPosition = oldBest;
        p.bestFitness = c.bestFitnessBefore;

        SwarmStepAccess::EvaluateParticle(swarm, p);

        EXPECT_EQ(Bits(p.fitness), Bits(c.expectedFitness)) << c.name;
        EXPECT_EQ(p.position, c.position) << c.name;
        if (c.replacesBest) {
            EXPECT_EQ(p.bestPosition, c.position) << c.name;
            EXPECT_EQ(Bits(p.bestFitness), Bits(c.expectedFitness)) << c.name;
        } else {
            EXPECT_EQ(p.bestPosition, oldBest) << c.name;
            EXPECT_EQ(Bits(p.bestFitness), Bits(c.bestFitnessBefore)) << c.name;
        }
    }
}

// Step scores all targets at once; here every choice it makes is compared with the targets
// taken one by one through DistanceToTarget, the first strictly nearest winning. Targets come
// in groups: one place, copies of it one float step away on some axis (another squared sum,
// often the same float distance) and exact copies, shuffled, each with its own weight, so that
// a wrong choice among them changes the cost.
TEST(SwarmEvaluate, ChoosesTheTargetThatTakingThemOneByOneChooses)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> place(0.0f, 2.0f);
    std::uniform_real_distribution<float> weight(0.05f, 1.0f);
    std::uniform_real_distribution<float> offset(-0.01f, 0.01f);
    int tiesBetweenDifferentPlaces = 0;

    for (std::int32_t dims : {0, 1, 2, 3, 4, 7}) {
        std::vector<FloatVector> targets;
        for (int group = 0; group < 8; ++group) {
            FloatVector base;
            for (std::int32_t i = 0; i < dims; ++i)
                base.push_back(place(random));
            for (int copy = 0; copy < 5; ++copy) {
                FloatVector target = base;
                if (copy % 2 == 1 && dims > 0) {
                    float& c = target[random() % static_cast<unsigned>(dims)];
                    c = std::nextafter(c, copy == 1 ? 3.0f : -1.0f);
                }
                target.push_back(weight(random));
                targets.push_back(target);
            }
        }
        std::shuffle(targets.begin(), targets.end(), random);
        CSwarm swarm(1, dims, static_cast<std::int32_t>(targets.size()));
        swarm.m_targets = targets;

        for (int n = 0; n < 400; ++n) {
            FloatVector position = targets[random() % targets.size()];
            position.pop_back();
            for (float& c : position)
                c += offset(random);
            if (n == 0)
                position.assign(static_cast<std::size_t>(dims), 1e25f);  // every square overflows
            Particle p = MakeParticle(position);

            float nearest = kFloatMax;
            std::size_t chosen = targets.size();
            int atNearest = 0;
            for (std::size_t t = 0; t < targets.size(); ++t) {
                const float distance = SwarmStepAccess::DistanceToTarget(swarm, p, targets[t]);
                if (distance < nearest) {
                    nearest = distance;
                    chosen = t;
                    atNearest = 0;
                }
                if (distance == nearest && targets[t] != targets[chosen])
                    ++atNearest;
            }
            if (atNearest > 0 && dims > 0)
                ++tiesBetweenDifferentPlaces;

            SwarmStepAccess::EvaluateParticle(swarm, p);
            if (chosen == targets.size()) {
                EXPECT_EQ(p.fitness, kInf) << "dims " << dims;
                continue;
            }
            CSwarm alone(1, dims, 1);
            alone.m_targets = {targets[chosen]};
            Particle q = MakeParticle(position);
            SwarmStepAccess::EvaluateParticle(alone, q);
            ASSERT_EQ(Bits(p.fitness), Bits(q.fitness)) << "dims " << dims << " particle " << n;
        }
    }
    EXPECT_GT(tiesBetweenDifferentPlaces, 0);
}

TEST(SwarmGuide, LowestFitnessWinsAndTheLastOfEqualsWins)
{
    struct Case {
        std::vector<float> fitness;
        std::size_t guide;
    };
    const Case cases[] = {
        {{5.0f}, 0},
        {{1.0f, 3.0f, 2.0f}, 0},
        {{3.0f, 1.0f, 1.0f}, 2},
        {{1.0f, 3.0f, 1.0f}, 2},
        {{2.0f, 1.0f, 1.0f, 4.0f}, 2},
        {{kInf, kInf}, 1},
        {{kInf, kFloatMax, kInf}, 1},
    };
    for (const Case& c : cases) {
        CSwarm swarm(static_cast<std::int32_t>(c.fitness.size()));
        for (float f : c.fitness) {
            Particle p;
            p.fitness = f;
            swarm.m_particles.push_back(p);
        }
        EXPECT_EQ(swarm.ChooseGuide(), c.guide) << ::testing::PrintToString(c.fitness);
    }
}

TEST(SwarmStep, TiedParticlesTheLaterGuidesFromWhereItIsNow)
{
    // Particles 1 and 2 are equally near the only target. Particle 2 keeps a better personal
    // best elsewhere; the guide is where it stands now.
    CSwarm swarm(3, 3, 1);
    swarm.m_targets = {{1, 1, 1, 0.5f}};
    swarm.m_particles = {MakeParticle({0, 1, 5}), MakeParticle({1, 1, 3}), MakeParticle({1, 1, -1})};
    swarm.m_particles[2].bestPosition = {5, 5, 5};
    swarm.m_particles[2].bestFitness = 0.125f;

    swarm.Step();

    EXPECT_EQ(swarm.ChooseGuide(), 2u);
    EXPECT_EQ(swarm.m_globalBest, FloatVector({1, 1, -1}));
    EXPECT_EQ(swarm.m_particles[1].fitness, 12.0f);
    EXPECT_EQ(swarm.m_particles[2].fitness, 12.0f);
    EXPECT_EQ(swarm.m_particles[2].bestFitness, 0.125f);
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(1, 18));
}

TEST(SwarmMove, ComputesEachCoordinateFromTwoFreshDraws)
{
    // Swapping the two draws, leaving the guide's factor in double, shortening u or the two
    // terms to float: each of these changes at least one coordinate here.
    const std::uint32_t state = 2643821694u;
    CSwarm swarm(1);
    swarm.m_random.SetState(state);
    swarm.m_globalBest = {1.19923615f, 1.55621684f, 0.652586699f};
    Particle p = MakeParticle({1.30014193f, 1.24625695f, 1.66340327f});
    p.bestPosition = {0.126329839f, 0.0713055581f, 1.75913f};
    p.previousPosition = {7, 7, 7};

    SwarmStepAccess::MoveParticle(swarm, p);

    const FloatVector expected = {1.12488163f, -0.0310003832f, -0.166006476f};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Bits(p.position[i]), Bits(expected[i])) << "coordinate " << i;
    EXPECT_EQ(p.previousPosition, FloatVector({1.30014193f, 1.24625695f, 1.66340327f}));
    EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(state, 6));
    EXPECT_EQ(swarm.m_random.State(), 1214918700u);
}

TEST(SwarmMove, AtItsBestAndTheGuidesPlaceItStaysButStillDraws)
{
    for (int draw : {0, 17, 32767}) {
        const std::uint32_t state = StateBeforeDraw(draw);
        CSwarm swarm(1);
        swarm.m_random.SetState(state);
        const FloatVector here = {0.25f, 1.5f, 3.0f};
        swarm.m_globalBest = here;
        Particle p = MakeParticle(here);
        p.bestPosition = here;

        SwarmStepAccess::MoveParticle(swarm, p);

        EXPECT_EQ(p.position, here) << draw;
        EXPECT_EQ(swarm.m_random.State(), StateAfterDraws(state, 6)) << draw;
    }
}

TEST(SwarmStep, WeightZeroKeepsTheStalePersonalBestAndIsPulledTowardsIt)
{
    CSwarm swarm(1, 3, 1);
    swarm.Reset();
    swarm.m_targets[0].back() = 0.0f;
    const FloatVector start = swarm.m_particles[0].position;

    swarm.Step();

    const Particle& p = swarm.m_particles[0];
    EXPECT_EQ(p.fitness, kInf);
    EXPECT_EQ(p.bestFitness, kFloatMax);
    EXPECT_EQ(p.bestPosition, FloatVector(3, 0.0f));
    EXPECT_EQ(swarm.m_globalBest, start);  // the only particle is its own guide
    // The guide's term vanishes; the best's term moves each coordinate from x to x(1 - 2u),
    // somewhere from -x to x.
    EXPECT_NE(p.position, start);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_LE(std::fabs(p.position[i]), start[i]) << "coordinate " << i;
}

}  // namespace

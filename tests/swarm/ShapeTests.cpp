/*
 * Checks the limits on a swarm's counts, space and seed, and on the memory a swarm or its history
 * may take. The problem functions return nothing for values they accept and otherwise a message,
 * so most tests pair a value at the edge with one just past it. ShapeOf is applied to inputs that
 * have passed, to see that the values arrive unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "swarm/SwarmMemory.h"
#include "swarm/SwarmShape.h"

namespace {

// Passed where messages should speak of command-line options; calls without it get the bare
// keyword names.
const SwarmShapeNames kOptions{"--particles", "--targets", "--space", "--seed"};

TEST(SwarmShape, LargestSpaceIsTheLastWhoseSquaredDiagonalIsAFloat)
{
    const double floatMax = std::numeric_limits<float>::max();
    for (const int dims : {1, 2, 3, 7}) {
        const float largest = LargestSpaceSize(dims);
        // The next float up must fail where `largest` passes, which pins the limit to a single
        // float. The products are taken in double, since in float the one past the limit could
        // overflow to infinity.
        const float next = std::nextafter(largest, std::numeric_limits<float>::infinity());
        EXPECT_LE(static_cast<double>(largest) * largest * dims, floatMax) << dims;
        EXPECT_GT(static_cast<double>(next) * next * dims, floatMax) << dims;
    }
    // 1.8e19 fits one dimension's cube, not the swarm's three.
    SwarmShapeInput input;
    // 1.8e19 squared is 3.24e38, below the float maximum of about 3.40e38, but three times that is
    // 9.72e38.
    input.space = RealInput(1.8e19);
    EXPECT_EQ(*SwarmShapeProblem(input),
              "space 1.8e+19 is too large: the squared diagonal of the cube must fit in a 32-bit "
              "float, so at most 1.06502314e+19");
}

TEST(SwarmShape, DefaultsAreTheSwarmsAndPass)
{
    const SwarmShapeInput input;
    EXPECT_EQ(SwarmShapeProblem(input), std::nullopt);
    const SwarmShape shape = ShapeOf(input);
    // Compared with a real default swarm instead of literals, so a default changed on one side
    // only fails here.
    const CSwarm swarm;
    EXPECT_EQ(shape.particles, swarm.m_particleCount);
    EXPECT_EQ(shape.targets, swarm.m_targetCount);
    EXPECT_EQ(shape.space, swarm.m_spaceSize);
    EXPECT_EQ(shape.seed, swarm.Seed());
}

// Each value refused in the caller's names, shown as the user wrote it or as its number.
TEST(SwarmShape, ProblemsNameTheValueAsTheCallerDoes)
{
    struct Case {
        void (*set)(SwarmShapeInput&);
        const char* asOption;
        const char* asKeyword;
    };
    // A number too long for 64 bits is passed as 0 with its text, and the second argument gives
    // the side it lies on: -1 brings the "at least" message, 1 the "too large" one. The other
    // whole numbers sit one past an edge, such as 2^31 for the particles and 2^32 for the seed.
    const Case cases[] = {
        {[](SwarmShapeInput& in) { in.particles = WholeInput(0); },
         "--particles must be at least 1, not 0", "particles must be at least 1, not 0"},
        {[](SwarmShapeInput& in) { in.targets = WholeInput(0, -1, "-99999999999999999999"); },
         "--targets must be at least 1, not -99999999999999999999",
         "targets must be at least 1, not -99999999999999999999"},
        {[](SwarmShapeInput& in) { in.particles = WholeInput(std::int64_t{1} << 31); },
         "--particles 2147483648 is too large (at most 2147483647)",
         "particles 2147483648 is too large (at most 2147483647)"},
        {[](SwarmShapeInput& in) { in.seed = WholeInput(4294967296); },
         "--seed 4294967296 is too large (at most 4294967295)",
         "seed 4294967296 is too large (at most 4294967295)"},
        {[](SwarmShapeInput& in) { in.seed = WholeInput(-1); }, "--seed must be at least 0, not -1",
         "seed must be at least 0, not -1"},
        {[](SwarmShapeInput& in) { in.seed = WholeInput(0, 1, "18446744073709551616"); },
         "--seed 18446744073709551616 is too large", "seed 18446744073709551616 is too large"},
        {[](SwarmShapeInput& in) { in.space = RealInput(-1.0); },
         "--space must be greater than 0, not -1", "space must be greater than 0, not -1"},
        {[](SwarmShapeInput& in) { in.space = RealInput(0.0, "0e5"); },
         "--space must be greater than 0, not 0e5", "space must be greater than 0, not 0e5"},
        {[](SwarmShapeInput& in) { in.space = RealInput(std::nan("")); },
         "--space must be a finite number, not nan", "space must be a finite number, not nan"},
        // Finite as a double, infinite as the float the swarm keeps.
        {[](SwarmShapeInput& in) { in.space = RealInput(1e39); },
         "--space must be a finite number, not 1e+39", "space must be a finite number, not 1e+39"},
    };
    for (const Case& c : cases) {
        // A fresh input for each case keeps every other field at its default, so the message can
        // only be about the field just set.
        SwarmShapeInput input;
        c.set(input);
        const auto asOption = SwarmShapeProblem(input, kOptions);
        const auto asKeyword = SwarmShapeProblem(input);
        ASSERT_TRUE(asOption && asKeyword) << c.asKeyword;
        // rfind from position 0 matches only at the start, so a message may go on after the
        // expected text.
        EXPECT_EQ(asOption->rfind(c.asOption, 0), 0u) << *asOption;
        EXPECT_EQ(asKeyword->rfind(c.asKeyword, 0), 0u) << *asKeyword;
    }
    // The edges themselves pass.
    SwarmShapeInput edges;
    edges.particles = WholeInput(2147483647);
    edges.seed = WholeInput(4294967295);
    // Widening a float to double is exact, so the check sees the limit itself.
    edges.space = RealInput(LargestSpaceSize(3));
    EXPECT_EQ(SwarmShapeProblem(edges), std::nullopt);
    EXPECT_EQ(ShapeOf(edges).seed, 4294967295u);
}

TEST(SwarmMemory, EstimatesGrowWithTheCountsAndRefuseBeyondTheBudget)
{
    const std::uint64_t defaults = EstimateSwarmBytes(200, 30);
    // Ten times the particles must cost over nine times the bytes; the slack leaves room for a
    // part that does not grow with them.
    EXPECT_GT(EstimateSwarmBytes(2000, 30), 9 * defaults);
    // A budget equal to the need is enough, and one byte less is refused. Both amounts are under 1
    // MiB, so the message shows 0 for each.
    EXPECT_EQ(SwarmMemoryProblem(SwarmShape{}, defaults), std::nullopt);
    EXPECT_EQ(*SwarmMemoryProblem(SwarmShape{}, defaults - 1),
              "200 particles and 30 targets need about 0 MiB, more than the 0 MiB of memory "
              "available");
    EXPECT_EQ(HistoryMemoryProblem(10, 100, true, 10 * HistoryBytesPerStep(100, true)), std::nullopt);
    // The budget of 2^20 bytes is 1 MiB. With 2^20 steps as well, the MiB needed equal the bytes
    // of one step, here 16036.
    EXPECT_EQ(*HistoryMemoryProblem(1 << 20, 1000, true, 1 << 20),
              "a history of 1048576 steps with the positions of 1000 particles needs about 16036 "
              "MiB, more than the 1 MiB of memory available");
}

}  // namespace

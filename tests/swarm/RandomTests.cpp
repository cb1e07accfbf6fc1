#include <gtest/gtest.h>

#include "swarm/Random.h"
#include "tests/swarm/SwarmTestSupport.h"

namespace {

TEST(Random, DefaultSeedSequenceStartsAt41)
{
    RandomGenerator random;
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(random.NextRandom(), expected);
    EXPECT_EQ(random.State(), StateAfterDraws(1, 5));
}

TEST(Random, StateWrapsAt32BitsAndDrawKeepsFifteenBits)
{
    struct Case {
        std::uint32_t state;
        std::uint32_t next;
        int draw;
    };
    const Case cases[] = {
        {1u, 2745024u, 41},
        {0xFFFFFFFFu, 2316998u, 35},            // the product wraps modulo 2^32
        {0x80000000u, 0x80269EC3u, 0x26},        // bit 31 of the state is masked off
    };
    for (const Case& c : cases) {
        RandomGenerator random(c.state);
        EXPECT_EQ(random.NextRandom(), c.draw) << c.state;
        EXPECT_EQ(random.State(), c.next) << c.state;
    }
}

TEST(Random, UnitRandomMultipliesByTheDoubleReciprocal)
{
    EXPECT_EQ(Bits(kUnitScale), Bits(0.00003051850947599719));
    EXPECT_EQ(Bits(kUnitScale), Bits(1.0 / 32767.0));

    // Over a long stretch of the sequence, UnitRandom is the draw times the scale, bit for
    // bit, also for the draws where dividing by 32767 would give another double.
    int quotientDiffers = 0;
    RandomGenerator random;
    for (int n = 0; n < 100000; ++n) {
        const std::uint32_t state = random.State();
        const int draw = random.NextRandom();
        random.SetState(state);
        const double unit = random.UnitRandom();
        ASSERT_EQ(Bits(unit), Bits(draw * kUnitScale)) << "draw " << draw;
        ASSERT_EQ(random.State(), StateAfterDraws(state, 1));
        if (draw / 32767.0 != unit)
            ++quotientDiffers;
    }
    EXPECT_GT(quotientDiffers, 0);
}

TEST(Random, UnitRandomEndsAreExact)
{
    struct Case {
        int draw;
        double unit;
    };
    for (const Case& c : {Case{0, 0.0}, Case{32767, 1.0}}) {
        RandomGenerator random(StateBeforeDraw(c.draw));
        EXPECT_EQ(random.UnitRandom(), c.unit) << c.draw;
    }
}

}  // namespace

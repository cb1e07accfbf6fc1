// A swarm's state drawn on its own, as the module draws one it holds, against the frames the
// view draws as its clock runs.
#include <gtest/gtest.h>

#include "render/FrameSource.h"
#include "render/RenderRequest.h"
#include "swarm/Swarm.h"

namespace {

TEST(FrameSource, AStateWithItsTrailIsDrawnAsTheRunThatLedThere)
{
    const SwarmShape shape{40, 6, 3.0f, 9};
    SwarmRules rules;
    rules.inertia = 0.7;
    rules.cognitive = 1.5;
    rules.social = 1.5;
    constexpr int kMoves = 4;
    constexpr int kIteration = 6;
    constexpr int kTick = 120;

    FrameSource run(160, 120, shape, true, rules, kMoves);
    if (!run.problem().empty())
        GTEST_SKIP() << run.problem();
    ASSERT_TRUE(run.drawAt(kIteration * kTicksPerIteration + kTick)) << run.problem();

    CSwarm swarm(shape.particles, CSwarm::kDefaultDimensions, shape.targets, shape.space, shape.seed, rules);
    swarm.Reset();
    SwarmTrail trail(kMoves);
    for (int k = 0; k < kIteration; ++k) {
        swarm.Step();
        trail.Record(swarm.m_particles);
    }
    FrameSource held(160, 120, shape, true, rules, kMoves);
    ASSERT_TRUE(held.drawSwarm(swarm.State(), kTick, trail)) << held.problem();
    EXPECT_EQ(held.frame().rgba, run.frame().rgba);

    // Without its trail the same state is another picture: the trail was drawn.
    FrameSource bare(160, 120, shape, true, rules, kMoves);
    ASSERT_TRUE(bare.drawSwarm(swarm.State(), kTick));
    EXPECT_NE(bare.frame().rgba, run.frame().rgba);
}

}  // namespace

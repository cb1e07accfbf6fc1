// The particles' trails as the view draws them, and the particles a diverging swarm has sent
// beyond any number, which the view leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/headless/ViewHarness.h"
#include "tests/view/ViewTestSupport.h"

using namespace platform::headless;
using namespace viewtest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class TrailScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.width = 400;
        options.height = 300;
        harness.emplace(view, options);
        ASSERT_TRUE(harness->created());
        view.OnPause();
        view.m_swarm.m_targets.clear();  // the particles and their trails alone, on the cube
        view.m_swarm.m_particles.clear();
        view.m_trail.SetMoves(2);
        view.m_trail.Clear();
        view.ShowTrails(true);
    }

    static Particle At(FloatVector previous, FloatVector position)
    {
        Particle p;
        p.previousPosition = std::move(previous);
        p.position = std::move(position);
        return p;
    }

    // The ends of two moves, older first, then the particles as they are now.
    void Place(const std::vector<std::pair<FloatVector, FloatVector>>& ends,
               const std::vector<Particle>& now)
    {
        view.m_trail.Clear();
        for (const auto& [older, newer] : {std::pair{0, 0}, std::pair{1, 1}}) {
            (void)newer;
            std::vector<Particle> step;
            for (const auto& e : ends)
                step.push_back(At(older == 0 ? e.first : e.second, older == 0 ? e.first : e.second));
            view.m_trail.Record(step);
        }
        view.m_swarm.m_particles = now;
    }

    int Blue(const Frame& frame, double x, double y, double z)
    {
        const WindowPoint at = ProjectScene(x, y, z, 0, frame.width, frame.height);
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            most = std::max(most, static_cast<int>(frame.at(static_cast<int>(at.x), static_cast<int>(at.y) + dy).b));
        return most;
    }

    ViewProbe view;
    std::optional<ViewHarness> harness;
};

TEST_F(TrailScene, ALineThroughTheEndsToTheParticleFadingTowardsTheOldest)
{
    // Along y = 1.3, z = 1: ends at x 0.3 and 1.0, the particle halfway from 1.0 to 1.7.
    Place({{{0.3f, 1.3f, 1.0f}, {1.0f, 1.3f, 1.0f}}}, {At({1.0f, 1.3f, 1.0f}, {1.7f, 1.3f, 1.0f})});
    view.m_interp = 0.5f;
    const Frame frame = harness->renderFrame();
    const int old = Blue(frame, 0.5, 1.3, 1.0), middle = Blue(frame, 0.9, 1.3, 1.0),
              young = Blue(frame, 1.2, 1.3, 1.0);
    EXPECT_GT(old, 0);
    EXPECT_LT(old, middle);
    EXPECT_LT(middle, young);
    EXPECT_EQ(Blue(frame, 1.5, 1.3, 1.0), 0) << "the line ends where the particle is";

    view.ShowTrails(false);
    const Frame hidden = harness->renderFrame();
    EXPECT_EQ(Blue(hidden, 0.9, 1.3, 1.0), 0);
}

TEST_F(TrailScene, ParticlesAndEndsThatAreNoFiniteNumberAreLeftOut)
{
    const FloatVector a{0.3f, 0.5f, 1.0f}, b{0.8f, 0.6f, 1.0f}, c{1.2f, 0.7f, 1.0f};
    const Particle good = At(b, c);
    Place({{a, b}}, {good});
    view.m_interp = 0.3f;
    // The cube's lines are lit with the normal the frame before left: the first frame after
    // set-up follows another scene.
    harness->renderFrame();
    const Frame alone = harness->renderFrame();
    ASSERT_GT(alone.count(IsLightBlue), 0);

    // Beside it, particles gone to infinity or to no number at all, now or on their way.
    const std::vector<std::pair<FloatVector, FloatVector>> ends = {
        {a, b}, {{kInf, 0.5f, 1.0f}, {kNaN, 1.0f, 1.0f}}, {{1.0f, -kInf, 1.0f}, {kNaN, kNaN, kNaN}}};
    Place(ends, {good, At({kInf, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}),
                 At({1.0f, 1.0f, 1.0f}, {1.0f, kNaN, 1.0f})});
    EXPECT_EQ(harness->renderFrame().rgba, alone.rgba);

    // A finite particle whose older ends are not: its line starts at the first finite end.
    Place({{a, b}, {{kNaN, 1.0f, 1.0f}, {0.5f, 1.5f, 1.0f}}},
          {good, At({0.5f, 1.5f, 1.0f}, {1.5f, 1.5f, 1.0f})});
    const Frame broken = harness->renderFrame();
    EXPECT_GT(Blue(broken, 0.8, 1.5, 1.0), 0);
    EXPECT_EQ(Blue(broken, 0.3, 1.5, 1.0), 0);
}

}  // namespace

// Swarms in cubes of other edges than the program's 2, from the smallest positive float to
// the largest edge the tools take: the view frames each cube as it frames its own, with
// spheres, labels and counter sized as there; only where things stand follows the swarm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/headless/ViewHarness.h"
#include "tests/view/ViewTestSupport.h"

using namespace platform::headless;
using namespace viewtest;

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr float kAngle = 10.0f;  // turned, so that the depth shows, and the cube still whole

HarnessOptions Size()
{
    HarnessOptions options;
    options.width = kWidth;
    options.height = kHeight;
    return options;
}

// The swarm of seed 1 in a cube of the given edge, just reset: with the same seed every
// edge gives the same swarm, its coordinates scaled by the edge.
Frame Draw(float edge, bool withSwarm)
{
    ViewProbe view(CSwarm::kDefaultParticleCount, CSwarm::kDefaultTargetCount, edge);
    ViewHarness harness(view, Size());
    EXPECT_TRUE(harness.created());
    view.OnPause();
    if (!withSwarm)
        view.ClearSwarmObjects();
    view.m_angle = kAngle;
    return harness.renderFrame();
}

// Pixels differing anywhere by more than a shade.
int Differing(const Frame& a, const Frame& b)
{
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Pixel p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2;
        }
    return n;
}

const Frame& CubeAtTwo()
{
    static const Frame frame = Draw(2.0f, false);
    return frame;
}

const Frame& SwarmAtTwo()
{
    static const Frame frame = Draw(2.0f, true);
    return frame;
}

// The largest edge whose squared diagonal fits in a float, as the tools allow.
const float kLargestEdge = [] {
    const double limit = std::numeric_limits<float>::max();
    float edge = static_cast<float>(std::sqrt(limit / 3.0));
    while (double(edge) * edge * 3.0 > limit)
        edge = std::nextafter(edge, 0.0f);
    return edge;
}();

class AnyEdge : public ::testing::TestWithParam<float> {};

TEST_P(AnyEdge, FramesTheCubeAndCounterAsTheProgramsOwnPixelForPixel)
{
    const Frame& own = CubeAtTwo();
    // The reference itself shows the whole cube and the counter, inside the picture.
    const auto cube = own.bounds(IsViolet);
    ASSERT_TRUE(cube.has_value());
    EXPECT_GT(cube->left, 0);
    EXPECT_GT(cube->bottom, 0);
    EXPECT_LT(cube->right, kWidth - 1);
    EXPECT_LT(cube->top, kHeight - 1);
    EXPECT_GT(own.count(IsWhite), 50);

    const Frame frame = Draw(GetParam(), false);
    EXPECT_TRUE(frame.rgba == own.rgba) << Differing(frame, own) << " pixels differ";
}

TEST_P(AnyEdge, ShowsTheSwarmWhereTheProgramsOwnCubeShowsItsScaledCopy)
{
    const Frame& own = SwarmAtTwo();
    const Frame frame = Draw(GetParam(), true);
    for (const auto& [name, colour] :
         {std::pair<const char*, bool (*)(const Pixel&)>{"cube", IsViolet},
          {"targets", IsRed}, {"particles", IsLightBlue}, {"texts", IsWhite}}) {
        SCOPED_TRACE(name);
        const int count = own.count(colour);
        EXPECT_GT(count, 0);
        EXPECT_NEAR(frame.count(colour), count, count / 50 + 2);
    }
    // The coordinates scaled by an edge that is not a power of two come back within a
    // rounding of the edge-2 ones: the odd pixel at a sphere's rim may differ, no more.
    EXPECT_LE(Differing(frame, own), kWidth * kHeight / 500);
}

INSTANTIATE_TEST_SUITE_P(Edges, AnyEdge,
                         ::testing::Values(0.01f, 10.0f, 50.0f, 1000.0f, 1e-30f, kLargestEdge));

// An edge of the smallest positive float holds only two coordinates, 0 and the edge itself:
// every target and particle stands at a corner of the cube, and is drawn there.
TEST(SmallestEdge, PutsEverythingAtTheCubesCorners)
{
    const float edge = std::numeric_limits<float>::denorm_min();
    ViewProbe view(CSwarm::kDefaultParticleCount, CSwarm::kDefaultTargetCount, edge);
    ViewHarness harness(view, Size());
    ASSERT_TRUE(harness.created());
    view.OnPause();
    view.m_angle = kAngle;
    const std::vector<FloatVector> targets = view.m_swarm.m_targets;
    const std::vector<Particle> particles = view.m_swarm.m_particles;

    const auto atCorners = [](const Frame& frame, bool (*colour)(const Pixel&)) {
        const std::vector<Blob> blobs = FindBlobs(frame, colour);
        EXPECT_FALSE(blobs.empty());
        for (const Blob& blob : blobs) {
            bool atCorner = false;
            for (const double x : {0.0, 2.0})
                for (const double y : {0.0, 2.0})
                    for (const double z : {0.0, 2.0}) {
                        const WindowPoint at = ProjectScene(x, y, z, kAngle, kWidth, kHeight);
                        atCorner = atCorner || std::hypot(blob.x - at.x, blob.y - at.y) <= 6.0;
                    }
            EXPECT_TRUE(atCorner) << "at " << blob.x << ", " << blob.y;
        }
    };

    // Apart, as a particle inside a translucent target takes on its red.
    view.m_swarm.m_targets.clear();
    const Frame particlesOnly = harness.renderFrame();
    atCorners(particlesOnly, IsLightBlue);
    const auto cube = CubeAtTwo().bounds(IsViolet);
    // Nothing but the counter anywhere else.
    const auto lit =
        particlesOnly.bounds([](const Pixel& p) { return !IsBlack(p) && !IsWhite(p); });
    ASSERT_TRUE(cube.has_value() && lit.has_value());
    EXPECT_GE(lit->left, cube->left - 3);
    EXPECT_GE(lit->bottom, cube->bottom - 3);
    EXPECT_LE(lit->right, cube->right + 3);
    EXPECT_LE(lit->top, cube->top + 3);

    view.m_swarm.m_targets = targets;
    view.m_swarm.m_particles.clear();
    atCorners(harness.renderFrame(), IsRed);
    EXPECT_TRUE(harness.messageBoxes().boxes().empty());
}

}  // namespace

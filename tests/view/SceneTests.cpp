// The swarm view's frame, rendered on the headless backend and read back: the cube, the
// target spheres and their labels, the particles between their two positions, the counter,
// and the rotation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "platform/headless/ViewHarness.h"
#include "tests/view/ViewTestSupport.h"
#include "view/Labels.h"

using namespace platform::headless;
using namespace viewtest;

namespace {

HarnessOptions Size(int width, int height)
{
    HarnessOptions options;
    options.width = width;
    options.height = height;
    return options;
}

// The swarm view in a headless window, paused so that nothing moves unless a test says so.
class Scene : public ::testing::Test {
protected:
    void Open(int width, int height)
    {
        harness.emplace(view, Size(width, height));
        ASSERT_TRUE(harness->created());
        view.OnPause();
    }

    // The same window size with only texts in it.
    Frame RenderTexts(const std::vector<TextView::Text>& texts, float angle)
    {
        TextView reference;
        reference.texts = texts;
        reference.angle = angle;
        ViewHarness referenceHarness(reference, Size(width(), height()));
        EXPECT_TRUE(referenceHarness.created());
        return referenceHarness.renderFrame();
    }

    int width() { return harness->window().clientWidth(); }
    int height() { return harness->window().clientHeight(); }

    ViewProbe view;  // before the harness, which takes the window down first
    std::optional<ViewHarness> harness;
};

constexpr float kEdge = 2.0f;
const TextView::Text kCounterAt{-1.0f, -1.0f, 1.0f, "", false};

TextView::Text Counter(const std::string& text)
{
    TextView::Text t = kCounterAt;
    t.text = text;
    return t;
}

using Corner = std::array<float, 3>;

// The twelve edges of the cube from the origin to (e, e, e).
std::vector<std::pair<Corner, Corner>> CubeEdges(float e)
{
    std::vector<std::pair<Corner, Corner>> edges;
    const Corner corners[8] = {{0, 0, 0}, {e, 0, 0}, {e, e, 0}, {0, e, 0},
                               {0, 0, e}, {e, 0, e}, {e, e, e}, {0, e, e}};
    for (int i = 0; i < 4; ++i) {
        edges.push_back({corners[i], corners[(i + 1) % 4]});
        edges.push_back({corners[4 + i], corners[4 + (i + 1) % 4]});
        edges.push_back({corners[i], corners[4 + i]});
    }
    return edges;
}

TEST_F(Scene, CubeEdgesAreVioletWhereTheProjectionPutsThem)
{
    Open(400, 300);
    view.ClearSwarmObjects();
    for (const float angle : {0.0f, 30.0f, 125.0f}) {
        SCOPED_TRACE(angle);
        view.m_angle = angle;
        const Frame frame = harness->renderFrame();

        for (const auto& [a, b] : CubeEdges(kEdge)) {
            for (const double f : {0.2, 0.5, 0.8}) {
                const WindowPoint at =
                    ProjectScene(a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]),
                                 a[2] + f * (b[2] - a[2]), angle, width(), height());
                EXPECT_GT(CountNear(frame, at, 1, IsViolet), 0)
                    << "edge (" << a[0] << a[1] << a[2] << ")-(" << b[0] << b[1] << b[2]
                    << ") at " << f;
            }
        }
        // Nothing but the cube and the counter: black inside, and no other colour anywhere.
        EXPECT_EQ(CountNear(frame, ProjectScene(1, 1, 1, angle, width(), height()), 10,
                            [](const Pixel& p) { return !IsBlack(p); }),
                  0);
        EXPECT_EQ(frame.count([](const Pixel& p) {
                      return !IsBlack(p) && !IsViolet(p) && !IsWhite(p);
                  }),
                  0);
    }
}

TEST_F(Scene, ThirtyTargetSpheresSizedByWeightTurnWithTheScene)
{
    Open(800, 600);
    view.m_swarm.m_particles.clear();
    auto& targets = view.m_swarm.m_targets;
    ASSERT_EQ(targets.size(), 30u);
    // A grid, so that no two spheres or labels meet; heavy and half-weight in turn.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float x = 0.25f + 0.3f * static_cast<float>(i % 6);
        const float y = 0.3f + 0.35f * static_cast<float>(i / 6);
        targets[i] = {x, y, 1.0f, i % 2 == 0 ? 1.0f : 0.5f};
    }

    for (const float angle : {0.0f, 35.0f}) {
        SCOPED_TRACE(angle);
        view.m_angle = angle;
        const Frame frame = harness->renderFrame();
        const std::vector<Blob> blobs = FindBlobs(frame, IsRed);
        ASSERT_EQ(blobs.size(), 30u);

        for (const FloatVector& t : targets) {
            const WindowPoint at = ProjectScene(t[0], t[1], t[2], angle, width(), height());
            const Blob* found = nullptr;
            for (const Blob& b : blobs) {
                const double cx = (b.left + b.right + 1) * 0.5, cy = (b.bottom + b.top + 1) * 0.5;
                if (std::abs(cx - at.x) <= 1.5 && std::abs(cy - at.y) <= 1.5)
                    found = &b;
            }
            ASSERT_NE(found, nullptr) << "target at " << t[0] << ", " << t[1];
            // Radius e * 0.02 scaled by the weight, in pixels at the sphere's depth.
            const double radius = std::abs(
                ProjectScene(t[0], t[1] + kEdge * 0.02 * t[3], t[2], angle, width(), height()).y -
                at.y);
            const int diameter = found->top - found->bottom + 1;
            EXPECT_NEAR(diameter, 2 * radius, 2.0) << "weight " << t[3];
        }
    }
}

TEST_F(Scene, LabelsAndCounterAreWhiteTextsOfTheTruncatedWeightAndTheIteration)
{
    Open(800, 600);
    view.m_swarm.m_particles.clear();
    auto& targets = view.m_swarm.m_targets;
    targets = {{0.4f, 1.2f, 1.0f, 0.0f},
               {1.0f, 1.2f, 1.0f, 1.0f},
               {1.5f, 1.2f, 1.0f, 0.567f},
               {0.6f, 0.6f, 1.0f, 0.999f}};
    const std::vector<std::string> labels = {"0", "100", "56", "99"};

    const float angle = 20.0f;
    view.m_angle = angle;
    const Frame frame = harness->renderFrame();

    const auto texts = [&](std::vector<std::string> written) {
        std::vector<TextView::Text> all;
        const float o = kEdge * 0.01f;
        for (std::size_t i = 0; i < targets.size(); ++i)
            all.push_back({targets[i][0] + o, targets[i][1] + o, targets[i][2], written[i], true});
        all.push_back(Counter("Iteration 0"));
        return all;
    };

    // Every white pixel of the frame belongs to one of these texts, and every pixel of the
    // texts is white where nothing of the scene stands in front of it.
    const PixelBox whole{0, 0, width() - 1, height() - 1};
    const TextComparison right = CompareText(frame, RenderTexts(texts(labels), angle), whole);
    EXPECT_EQ(right.disagreeing, 0);
    EXPECT_GT(right.agreeingWhite, 300);

    // Rounded, or a label short of a digit, shows.
    for (const auto& wrong : {std::vector<std::string>{"1", "100", "56", "99"},
                              std::vector<std::string>{"0", "10", "56", "99"},
                              std::vector<std::string>{"0", "100", "57", "99"},
                              std::vector<std::string>{"0", "100", "56", "100"}}) {
        EXPECT_GT(CompareText(frame, RenderTexts(texts(wrong), angle), whole).disagreeing, 10);
    }

    // Weight 0 scales its sphere to nothing; the others show red around their centres.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const WindowPoint at =
            ProjectScene(targets[i][0], targets[i][1], targets[i][2], angle, width(), height());
        if (targets[i][3] == 0.0f)
            EXPECT_EQ(CountNear(frame, at, 6, IsRed), 0);
        else
            EXPECT_GT(CountNear(frame, at, 2, IsRed), 10) << "weight " << targets[i][3];
    }
}

TEST_F(Scene, CounterReadsTheIterationTheClockStepped)
{
    Open(400, 300);
    // Two iterations through the clock itself; the frames on the way need no pixels.
    view.drawScene = false;
    view.OnPlay();
    ASSERT_EQ(harness->tick(CPSOView::kAnimationTimer, 402), 402);
    ASSERT_EQ(view.Swarm().m_iteration, 2);
    view.OnPause();
    view.drawScene = true;
    view.ClearSwarmObjects();  // only the cube behind the counter

    // The counter stays put while the scene turns.
    view.m_angle = 40.0f;
    const Frame frame = harness->renderFrame();
    const PixelBox whole{0, 0, width() - 1, height() - 1};

    const TextComparison right =
        CompareText(frame, RenderTexts({Counter(IterationLabel(2))}, 0), whole);
    EXPECT_EQ(right.disagreeing, 0);
    EXPECT_GT(right.agreeingWhite, 100);

    for (const char* wrong : {"Iteration 0", "Iteration 3", "Iteration 20", "Iteration"})
        EXPECT_GT(CompareText(frame, RenderTexts({Counter(wrong)}, 0), whole).disagreeing, 10)
            << wrong;
}

class Particles : public Scene, public ::testing::WithParamInterface<float> {};

TEST_P(Particles, AreDrawnBetweenPreviousAndCurrentPositionAtTheClocksFraction)
{
    Open(800, 600);
    view.m_swarm.m_targets.clear();
    auto& particles = view.m_swarm.m_particles;
    particles.resize(6);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const float y = 0.3f + 0.28f * static_cast<float>(i);
        particles[i].previousPosition = {0.3f, y, 1.0f};
        particles[i].position = {1.7f, y + 0.1f, i % 2 ? 1.3f : 0.7f};
    }
    const float t = GetParam();
    view.m_interp = t;
    const Frame frame = harness->renderFrame();

    const std::vector<Blob> blobs = FindBlobs(frame, IsLightBlue);
    ASSERT_EQ(blobs.size(), particles.size());
    for (const Particle& p : particles) {
        const auto& c = p.position;
        const auto& q = p.previousPosition;
        const WindowPoint at = ProjectScene(c[0] * t + q[0] * (1 - t), c[1] * t + q[1] * (1 - t),
                                            c[2] * t + q[2] * (1 - t), 0, width(), height());
        int near = 0;
        for (const Blob& b : blobs)
            near += std::hypot(b.x - at.x, b.y - at.y) <= 1.0 ? 1 : 0;
        EXPECT_EQ(near, 1) << "particle from y " << q[1];
    }
}

INSTANTIATE_TEST_SUITE_P(AtFractions, Particles, ::testing::Values(0.0f, 0.5f, 0.995f));

TEST_F(Scene, RotationTurnsOneDegreePerDrawnFrameAndStopsWhereItIs)
{
    Open(64, 48);  // paused: the frames come from paints alone
    view.ClearSwarmObjects();
    view.OnRotate();
    for (int i = 0; i < 361; ++i)
        harness->renderFrame();
    ASSERT_EQ(view.drawn.size(), 361u);
    for (int i = 0; i < 361; ++i)
        EXPECT_EQ(view.drawn[i].angle, static_cast<float>((i + 1) % 360)) << "frame " << i;

    for (int i = 0; i < 36; ++i)
        harness->renderFrame();
    EXPECT_EQ(view.Angle(), 37.0f);
    view.OnRotate();
    for (int i = 0; i < 3; ++i)
        harness->renderFrame();
    EXPECT_EQ(view.Angle(), 37.0f);
    EXPECT_EQ(view.drawn.back().angle, 37.0f);
}

// What a command-line renderer does: the plain view, ticked and read back.
TEST(RendererPath, TicksDrawTheWholeSceneAndReadBack)
{
    CPSOView view;
    ViewHarness harness(view, Size(200, 150));
    ASSERT_TRUE(harness.created());
    // Every frame draws 230 spheres in software, so a few ticks; the clock has tests of its own.
    ASSERT_EQ(harness.tick(CPSOView::kAnimationTimer, 3), 3);
    EXPECT_EQ(view.Interp(), 3 * 0.005f);

    const Frame ticked = harness.lastFrame();
    ASSERT_EQ(ticked.width, 200);
    ASSERT_EQ(ticked.height, 150);
    for (const auto& [name, colour] :
         {std::pair<const char*, bool (*)(const Pixel&)>{"cube", IsViolet},
          {"targets", IsRed}, {"particles", IsLightBlue}, {"texts", IsWhite}})
        EXPECT_GT(ticked.count(colour), 0) << name;

    // With the scene at rest, another paint presents the very same frame.
    EXPECT_EQ(harness.renderFrame().rgba, ticked.rgba);
    EXPECT_TRUE(harness.messageBoxes().boxes().empty());
}

}  // namespace

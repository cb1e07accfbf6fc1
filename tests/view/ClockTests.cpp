// The animation clock and the five commands, on the headless backend, whose timers run only
// when a test fires them.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "platform/headless/ViewHarness.h"
#include "tests/view/ViewTestSupport.h"
#include "view/Commands.h"

using namespace platform::headless;
using namespace viewtest;

namespace {

constexpr unsigned kTimer = CPSOView::kAnimationTimer;
const std::map<unsigned, unsigned> kPlaying{{1, 50}};
const std::map<unsigned, unsigned> kPaused{};

HarnessOptions Options(FailurePlan failures = {})
{
    HarnessOptions options;
    options.width = 64;
    options.height = 48;
    options.failures = failures;
    options.quietBoxes = true;
    return options;
}

bool SameParticles(const CSwarm& a, const CSwarm& b)
{
    if (a.m_particles.size() != b.m_particles.size())
        return false;
    for (std::size_t i = 0; i < a.m_particles.size(); ++i) {
        if (a.m_particles[i].position != b.m_particles[i].position ||
            a.m_particles[i].previousPosition != b.m_particles[i].previousPosition)
            return false;
    }
    return true;
}

// A created view whose frames are counted but not drawn: the clock needs no pixels. The
// swarm `expected` follows the same random sequence, to show what Reset and Step the view
// made.
class Clock : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.drawScene = false;
        const std::uint32_t before = view.Swarm().m_random.State();
        harness.emplace(view, Options());
        ASSERT_TRUE(harness->created());
        const std::uint32_t after = view.Swarm().m_random.State();
        expected.m_random.SetState(before);
        expected.Reset();
        ASSERT_EQ(expected.m_random.State(), after) << "set-up drew other than one Reset";
    }

    const std::map<unsigned, unsigned>& timers() { return harness->window().timers(); }

    ViewProbe view;
    std::optional<ViewHarness> harness;
    CSwarm expected;
};

TEST_F(Clock, SetUpResetsTheSwarmAndStartsTimerOneAtFiftyMilliseconds)
{
    EXPECT_EQ(timers(), kPlaying);
    EXPECT_EQ(view.Swarm().m_targets, expected.m_targets);
    EXPECT_TRUE(SameParticles(view.Swarm(), expected));
    EXPECT_EQ(view.Interp(), 0.0f);
    EXPECT_EQ(view.Angle(), 0.0f);
    EXPECT_FALSE(view.IsRotating());
}

TEST_F(Clock, WrapsAndStepsOnExactlyThe201stTickWithOneFramePerTick)
{
    for (int iteration = 1; iteration <= 2; ++iteration) {
        SCOPED_TRACE(iteration);
        float last = view.Interp();
        for (int tick = 1; tick <= 200; ++tick) {
            ASSERT_EQ(harness->tick(kTimer), 1);
            ASSERT_GT(view.Interp(), last) << "tick " << tick;
            ASSERT_LT(view.Interp(), 1.0f) << "tick " << tick;
            last = view.Interp();
        }
        EXPECT_GT(last, 0.99f);
        EXPECT_EQ(view.Swarm().m_iteration, iteration - 1);
        EXPECT_TRUE(SameParticles(view.Swarm(), expected)) << "moved before the wrap";

        // `expected` steps from the state the view's swarm stepped from.
        const std::uint32_t state = view.Swarm().m_random.State();
        ASSERT_EQ(harness->tick(kTimer), 1);
        const std::uint32_t after = view.Swarm().m_random.State();
        expected.m_random.SetState(state);
        expected.Step();
        EXPECT_EQ(expected.m_random.State(), after) << "the wrap drew other than one Step";
        EXPECT_EQ(view.Interp(), 0.0f);
        EXPECT_EQ(view.Swarm().m_iteration, iteration);
        EXPECT_TRUE(SameParticles(view.Swarm(), expected));
        EXPECT_EQ(view.Swarm().m_globalBest, expected.m_globalBest);
    }

    // Each tick painted once, before it returned; the wrap's frame came after the Step and
    // drew the particles where they were (t = 0).
    ASSERT_EQ(view.frames(), 402);
    EXPECT_EQ(view.drawn[199].iteration, 0);
    EXPECT_EQ(view.drawn[200].iteration, 1);
    EXPECT_EQ(view.drawn[200].interp, 0.0f);
    EXPECT_EQ(view.drawn[201].interp, 0.005f);
    EXPECT_EQ(timers(), kPlaying);
}

TEST_F(Clock, AWindowTimerOfAnyIdIsATick)
{
    for (const unsigned id : {1u, 0u, 2u, 77u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        harness->window().setTimer(id, 10);
        const float before = view.Interp();
        const int frames = view.frames();
        ASSERT_EQ(harness->tick(id), 1);
        EXPECT_EQ(view.Interp(), before + 0.005f);
        EXPECT_EQ(view.frames(), frames + 1);
    }
}

// What each command does from playing and from paused. None paints and none moves the
// clock; the rotation flag alone belongs to rotate.
struct CommandCase {
    unsigned id;
    bool playingAfterFromPlaying;
    bool playingAfterFromPaused;
    bool resets;
    bool togglesRotation;
};

const CommandCase kCommands[] = {
    {ID_PLAY, true, true, false, false},
    {ID_PAUSE, false, false, false, false},
    {ID_STOP, false, false, true, false},
    {ID_RESET, true, false, true, false},
    {ID_ROTATE, true, false, false, true},
};

TEST_F(Clock, EachCommandFromPlayingAndFromPaused)
{
    harness->tick(kTimer, 250);  // mid-way through iteration 2, so a reset shows
    ASSERT_EQ(view.Swarm().m_iteration, 1);

    for (const bool playing : {true, false}) {
        for (const CommandCase& c : kCommands) {
            SCOPED_TRACE(testing::Message()
                         << "command " << c.id << (playing ? " from playing" : " from paused"));
            view.OnPlay();
            if (!playing)
                view.OnPause();
            const bool rotating = view.IsRotating();
            const float interp = view.Interp();
            const int frames = view.frames();
            const std::uint32_t state = view.Swarm().m_random.State();
            const std::int32_t iteration = view.Swarm().m_iteration;

            EXPECT_TRUE(view.OnCmdMsg(c.id, nullptr));

            const bool playingAfter =
                playing ? c.playingAfterFromPlaying : c.playingAfterFromPaused;
            EXPECT_EQ(timers(), playingAfter ? kPlaying : kPaused);
            EXPECT_EQ(view.IsRotating(), c.togglesRotation ? !rotating : rotating);
            EXPECT_EQ(view.Interp(), interp);
            EXPECT_EQ(view.frames(), frames);
            if (c.resets) {
                expected.m_random.SetState(state);
                expected.Reset();
                EXPECT_EQ(view.Swarm().m_iteration, 0);
                EXPECT_EQ(view.Swarm().m_targets, expected.m_targets);
                EXPECT_TRUE(SameParticles(view.Swarm(), expected));
            } else {
                EXPECT_EQ(view.Swarm().m_random.State(), state);
                EXPECT_EQ(view.Swarm().m_iteration, iteration);
            }
        }
    }
}

TEST_F(Clock, PlayWhilePlayingKeepsOneTimerAndPauseWhilePausedChangesNothing)
{
    view.OnPlay();
    view.OnPlay();
    EXPECT_EQ(timers(), kPlaying);

    view.OnPause();
    const std::uint32_t state = view.Swarm().m_random.State();
    const auto targets = view.Swarm().m_targets;
    view.OnPause();
    EXPECT_EQ(timers(), kPaused);
    EXPECT_EQ(view.Swarm().m_random.State(), state);
    EXPECT_EQ(view.Swarm().m_targets, targets);
    EXPECT_EQ(harness->tick(kTimer), 0) << "a paused view has no timer to fire";
}

TEST_F(Clock, ResetWhilePlayingRestartsTheSwarmAndTheParticlesRestUntilTheWrap)
{
    harness->tick(kTimer, 300);
    const float interp = view.Interp();
    view.OnReset();
    harness->tick(kTimer);
    EXPECT_EQ(view.drawn.back().iteration, 0);
    EXPECT_EQ(view.Interp(), interp + 0.005f) << "the clock goes on from where it was";
    for (const Particle& p : view.Swarm().m_particles)
        ASSERT_EQ(p.previousPosition, p.position);
}

TEST_F(Clock, RotateTwiceRestoresTheFlagAndKeepsTheAngle)
{
    view.drawScene = true;
    view.ClearSwarmObjects();
    EXPECT_TRUE(view.OnCmdMsg(ID_ROTATE, nullptr));
    harness->tick(kTimer, 5);
    EXPECT_EQ(view.Angle(), 5.0f);
    EXPECT_TRUE(view.OnCmdMsg(ID_ROTATE, nullptr));
    EXPECT_FALSE(view.IsRotating());
    EXPECT_EQ(view.Angle(), 5.0f);
    harness->tick(kTimer, 5);
    EXPECT_EQ(view.Angle(), 5.0f);
}

// A caller that skips drawing the ticks between shows the angle the window shows when it
// paints every one; without rotation the angle stays where it is.
TEST_F(Clock, ShowTickPaintsTheWindowsAngleOfThatTick)
{
    // The angle is turned as the scene is drawn: both draw, the swarm left out.
    view.ClearSwarmObjects();
    view.drawScene = true;
    ViewProbe turning;
    ViewHarness window(turning, Options());
    ASSERT_TRUE(window.created());
    turning.ClearSwarmObjects();
    std::vector<float> angles = {0.0f};  // the first frame, before the rotate command
    turning.OnCmdMsg(ID_ROTATE, nullptr);
    for (int tick = 1; tick <= 725; ++tick) {
        ASSERT_EQ(window.tick(kTimer), 1);
        angles.push_back(turning.drawn.back().angle);
    }

    EXPECT_TRUE(view.OnCmdMsg(ID_ROTATE, nullptr));
    for (const int tick : {0, 1, 2, 359, 360, 361, 725}) {
        const int frames = view.frames();
        view.ShowTick(tick);
        ASSERT_EQ(view.frames(), frames + 1) << tick;
        EXPECT_EQ(view.drawn.back().angle, angles[tick]) << tick;
        EXPECT_EQ(view.drawn.back().angle, static_cast<float>(tick % 360)) << tick;
    }

    EXPECT_TRUE(view.OnCmdMsg(ID_ROTATE, nullptr));
    const float still = view.Angle();
    view.ShowTick(100);
    EXPECT_EQ(view.drawn.back().angle, still);
}

TEST_F(Clock, TheCommandTableAnswersItsOwnIdsOnly)
{
    // Asked whether it can run, a command is claimed and stays enabled, and nothing runs.
    for (const CommandCase& c : kCommands) {
        platform::CommandState state;
        EXPECT_TRUE(view.OnCmdMsg(c.id, &state)) << c.id;
        EXPECT_TRUE(state.enabled);
        EXPECT_FALSE(state.checked.has_value()) << "no button is ever shown pressed";
    }
    EXPECT_EQ(timers(), kPlaying);
    EXPECT_FALSE(view.IsRotating());
    EXPECT_EQ(view.Swarm().m_targets, expected.m_targets);

    // Neighbouring ids and the shell's own are passed on.
    for (const unsigned id : {0u, 32770u, 32773u, 32779u, 57664u, 57665u})
        EXPECT_FALSE(view.OnCmdMsg(id, nullptr)) << id;
}

TEST_F(Clock, TrailsToggleCheckedKeepingTheirEndsAndAResetEmptiesThem)
{
    // The program's trails are kept from the start, hidden: turned on, they are whole at once.
    platform::CommandState state;
    EXPECT_TRUE(view.OnCmdMsg(ID_TRAILS, &state));
    EXPECT_EQ(state.checked, false);
    EXPECT_EQ(view.TrailMoves(), CPSOView::kDefaultTrailMoves);
    harness->tick(kTimer, 201 * 12);
    EXPECT_EQ(view.Trail().Kept(), CPSOView::kDefaultTrailMoves);
    const std::size_t frames = view.drawn.size();
    EXPECT_TRUE(view.OnCmdMsg(ID_TRAILS, nullptr));
    EXPECT_TRUE(view.TrailsShown());
    EXPECT_EQ(view.drawn.size(), frames + 1) << "the change shows at once, whether playing or paused";
    EXPECT_TRUE(view.OnCmdMsg(ID_TRAILS, &state));
    EXPECT_EQ(state.checked, true);
    EXPECT_EQ(view.Trail().End(0, 0)[0], view.Swarm().m_particles[0].previousPosition[0]);

    EXPECT_TRUE(view.OnCmdMsg(ID_RESET, nullptr));
    EXPECT_EQ(view.Trail().Kept(), 0);
    EXPECT_TRUE(view.TrailsShown()) << "a reset keeps the trails on";
    EXPECT_TRUE(view.OnCmdMsg(ID_TRAILS, nullptr));
    EXPECT_FALSE(view.TrailsShown());
}

// A window whose GL set-up failed: playing it must not fail. The clock runs as ever; a
// swarm that was never reset has nothing to step, so its counter stays at 0.
struct FailedSetUp {
    const char* name;
    FailurePlan plan;
    bool swarmReset;
};

void PrintTo(const FailedSetUp& f, std::ostream* os) { *os << f.name; }

class SetUpFailure : public ::testing::TestWithParam<FailedSetUp> {};

TEST_P(SetUpFailure, PlayingStillTicksWithoutFailing)
{
    ViewProbe view;
    ViewHarness harness(view, Options(GetParam().plan));
    ASSERT_TRUE(harness.created());
    EXPECT_EQ(view.Swarm().m_particles.empty(), !GetParam().swarmReset);

    view.OnPlay();
    EXPECT_EQ(harness.window().timers(), kPlaying);
    EXPECT_EQ(harness.tick(kTimer, 201), 201);
    EXPECT_EQ(view.Interp(), 0.0f) << "the clock wraps as ever";
    EXPECT_EQ(harness.tick(kTimer, 201), 201);
    EXPECT_EQ(view.frames(), 402);
    EXPECT_EQ(view.Swarm().m_iteration, GetParam().swarmReset ? 2 : 0);
    EXPECT_EQ(view.Swarm().m_particles.empty(), !GetParam().swarmReset);
}

FailurePlan Plan(bool choose, bool set, bool describe, bool context)
{
    FailurePlan plan;
    plan.failChoose = choose;
    plan.failSet = set;
    plan.failDescribe = describe;
    plan.failCreateContext = context;
    return plan;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, SetUpFailure,
    ::testing::Values(FailedSetUp{"NoPixelFormatChosen", Plan(true, false, false, false), false},
                      FailedSetUp{"NoPixelFormatSet", Plan(false, true, true, false), false},
                      FailedSetUp{"NoContext", Plan(false, false, false, true), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what a view asks of its window, without a window system behind it.
class RecordingWindow : public platform::Window {
public:
    std::map<unsigned, unsigned> timers;
    int redraws = 0;

    std::unique_ptr<platform::DeviceContext> getDC() override { return nullptr; }
    void setTimer(unsigned id, unsigned ms) override { timers[id] = ms; }
    void killTimer(unsigned id) override { timers.erase(id); }
    void invalidate(bool) override {}
    void redrawNow() override { ++redraws; }
    void setCursor(platform::Cursor) override {}
};

TEST(ViewLifetime, DestroyingTheViewKillsItsTimer)
{
    RecordingWindow window;
    window.timers[5] = 100;  // someone else's
    {
        CPSOView view;
        view.AttachWindow(&window);
        view.OnPlay();
        EXPECT_EQ(window.timers.count(1), 1u);
    }
    EXPECT_EQ(window.timers, (std::map<unsigned, unsigned>{{5, 100}}));
}

TEST(ViewLifetime, CommandsAndTicksWithoutAWindowDoNothingHarmful)
{
    ViewProbe view;
    view.OnPlay();
    view.OnPause();
    view.OnRotate();
    for (int i = 0; i < 201; ++i)
        view.OnTimer(1);
    EXPECT_EQ(view.Interp(), 0.0f);
    EXPECT_EQ(view.Swarm().m_iteration, 0);
    EXPECT_EQ(view.frames(), 0);
    view.OnStop();  // resets: a swarm exists from now on
    EXPECT_EQ(view.Swarm().m_particles.size(), 200u);
}

}  // namespace

#include "render/FrameSource.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/headless/EglDisplay.h"
#include "platform/headless/ViewHarness.h"
#include "base/Text.h"
#include "base/ProcessSetup.h"
#include "render/RenderRequest.h"
#include "view/CPSOView.h"
#include "view/Commands.h"

namespace {

// A message box's text on one line: "GLView: An OpenGL error occurred: invalid value".
std::string BoxLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        const bool space = c == '\n' || c == '\t' || c == ' ';
        if (space && (line.empty() || line.back() == ' '))
            continue;
        line += space ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return OneLine(line);
}

}  // namespace

int LargestFrameSide()
{
    const EGLDisplay display = platform::headless::SurfacelessDisplay();
    if (display == EGL_NO_DISPLAY)
        return 0;
    int largest = 0;
    for (const auto& format : platform::headless::PixelFormats()) {
        for (const EGLint name : {EGL_MAX_PBUFFER_WIDTH, EGL_MAX_PBUFFER_HEIGHT}) {
            EGLint side = 0;
            if (eglGetConfigAttrib(display, format.config, name, &side) && side > 0)
                largest = largest == 0 ? side : std::min(largest, static_cast<int>(side));
        }
    }
    return largest;
}

// The view as the program has it, but painting only the frames the tool asks for.
class FrameSource::View final : public CPSOView {
public:
    using CPSOView::CPSOView;

    void OnDraw() override
    {
        if (m_paint)
            CPSOView::OnDraw();
    }

    // The swarm's state as it is, its clock at the start of the swarm's iteration.
    void take(const SwarmState& state, const SwarmTrail& trail)
    {
        m_swarm.Restore(state);
        const int moves = m_trail.Moves();
        m_trail = trail;
        m_trail.SetMoves(std::min(moves, trail.Moves()));
        m_interp = 0.0f;
    }

    void paint(std::int64_t tick)
    {
        m_paint = true;
        ShowTick(tick);
        m_paint = false;
    }

private:
    bool m_paint = false;
};

FrameSource::FrameSource(int width, int height, const SwarmShape& shape, bool rotate,
                         const SwarmRules& rules, int trails)
    : m_view(std::make_unique<View>(shape.particles, shape.targets, shape.space, shape.seed,
                                    rules))
{
    m_view->SetTrailMoves(trails);
    m_view->ShowTrails(trails > 0);
    if (platform::headless::SurfacelessDisplay() == EGL_NO_DISPLAY) {
        m_problem = "no GL: EGL has no display on Mesa's surfaceless platform "
                    "(Debian's libegl-mesa0 and libgl1-mesa-dri provide it)";
        return;
    }
    platform::headless::HarnessOptions options;
    options.width = width;
    options.height = height;
    options.quietBoxes = true;
    // Mesa and fontconfig say what they lack while GL and the fonts start; our one line, if
    // anything fails, says it after.
    const LibraryChatterMuted muted;
    m_harness = std::make_unique<platform::headless::ViewHarness>(*m_view, options);

    const auto& boxes = m_harness->messageBoxes().boxes();
    if (!m_harness->created())
        m_problem = "no GL: the view's window could not be created";
    else if (!boxes.empty())
        m_problem = "no GL: " + BoxLine(boxes.front().text);
    else if (m_harness->window().dcLog().contextsCreated == 0)
        m_problem = "no GL: EGL could not create a GL context";
    else if (m_harness->window().timers().empty())
        m_problem = "the view's animation timer did not start";
    if (!m_problem.empty())
        return;

    if (rotate)
        m_view->OnCmdMsg(ID_ROTATE, nullptr);
}

FrameSource::~FrameSource() = default;

bool FrameSource::drawAt(std::int64_t tick, const std::function<bool()>& stop,
                         const std::function<void(std::int64_t)>& reached)
{
    if (!m_problem.empty())
        return false;
    if (tick < m_tick)
        throw std::logic_error("FrameSource::drawAt: the clock only goes forward");
    platform::headless::HeadlessWindow& window = m_harness->window();
    // The window always shows the first frame, and a frame leaves GL state behind that the
    // next one starts from (the current normal, with which the cube's lit lines are drawn):
    // a later frame is the window's only when a first one was drawn before it.
    if (!m_firstPainted && tick > 0 && !paint(0))
        return false;
    while (m_tick < tick) {
        if (m_tick % kTicksPerIteration == 0) {
            if (stop && stop())
                return false;
            if (reached)
                reached(m_tick);
        }
        window.fireTimer(CPSOView::kAnimationTimer);
        ++m_tick;
    }
    return paint(tick);
}

bool FrameSource::drawSwarm(const SwarmState& state, std::int64_t tick, const SwarmTrail& trail)
{
    if (!m_problem.empty())
        return false;
    if (tick < 0 || tick >= kTicksPerIteration)
        throw std::logic_error("FrameSource::drawSwarm: a tick within one iteration");
    // Tick 0 of iteration 0 is the window's first frame; any other is the window's only after
    // a first one, drawn as drawAt draws it, from the view's own freshly reset swarm.
    const std::int64_t moment = static_cast<std::int64_t>(state.m_iteration) * kTicksPerIteration + tick;
    if (moment == 0 && m_firstPainted)
        throw std::logic_error("FrameSource::drawSwarm: the first frame is drawn once");
    if (moment > 0 && !m_firstPainted && !paint(0))
        return false;
    m_view->take(state, trail);
    for (std::int64_t t = 0; t < tick; ++t)
        m_harness->window().fireTimer(CPSOView::kAnimationTimer);
    m_tick = std::numeric_limits<std::int64_t>::max();
    return paint(moment);
}

bool FrameSource::paint(std::int64_t tick)
{
    if (!m_firstPainted) {
        // The first frame loads the fonts and compiles GL's first shaders.
        const LibraryChatterMuted muted;
        m_view->paint(tick);
    } else {
        m_view->paint(tick);
    }
    m_firstPainted = true;
    if (const auto& boxes = m_harness->messageBoxes().boxes(); !boxes.empty()) {
        // A GL error stops all drawing for good, as in the window.
        m_problem = BoxLine(boxes.front().text);
        return false;
    }
    return true;
}

platform::headless::Frame FrameSource::frame() const
{
    return m_harness ? m_harness->lastFrame() : platform::headless::Frame{};
}

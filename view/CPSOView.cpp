#include "view/CPSOView.h"

#include "platform/CommandTarget.h"
#include "view/Commands.h"

CPSOView::CPSOView() = default;  // the swarm waits for SetupGL to be reset

CPSOView::CPSOView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
                   std::uint32_t seed, const SwarmRules& rules)
    : m_swarm(particleCount, CSwarm::kDefaultDimensions, targetCount, spaceSize, seed, rules),
      m_trail(0)  // a tool that wants trails says how long; a big swarm keeps none meanwhile
{
}

CPSOView::~CPSOView()
{
    // The window usually takes its timers with it; a view destroyed while its window is
    // still attached must not leave a timer that would tick into a dead object.
    if (platform::Window* window = GetWindow())
        window->killTimer(kAnimationTimer);
}

void CPSOView::SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer)
{
    colourMode = 1;  // 16-bit RGBA
    depthMode = 0;   // 16-bit depth
    doubleBuffer = 1;
}

bool CPSOView::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    static const platform::CommandEntry<CPSOView> kCommands[] = {
        {ID_PLAY, &CPSOView::OnPlay},
        {ID_PAUSE, &CPSOView::OnPause},
        {ID_STOP, &CPSOView::OnStop},
        {ID_RESET, &CPSOView::OnReset},
        {ID_ROTATE, &CPSOView::OnRotate},
        {ID_TRAILS, &CPSOView::OnTrails},
    };
    if (id == ID_TRAILS && state)
        state->checked = m_showTrails;
    if (platform::DispatchCommand(*this, kCommands, id, state))
        return true;
    return CGLView::OnCmdMsg(id, state);
}

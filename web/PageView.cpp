#include "web/PageView.h"

#include "platform/Window.h"

CPageView::CPageView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
                     std::uint32_t seed)
    : CPSOView(particleCount, targetCount, spaceSize, seed)
{
}

void CPageView::OnTimer(unsigned id)
{
    CPSOView::OnTimer(id);
    Record();
}

bool CPageView::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    const bool handled = CPSOView::OnCmdMsg(id, state);
    if (handled && !state) {
        Record();
        // Stop and reset show their new swarm at once, not at the next tick, which may
        // never come while paused.
        if (platform::Window* window = GetWindow())
            window->redrawNow();
    }
    return handled;
}

void CPageView::StepOnce()
{
    m_interp = 0.0f;
    m_swarm.Step();
    Record();
    if (platform::Window* window = GetWindow())
        window->redrawNow();
}

void CPageView::Record()
{
    if (m_swarm.m_iteration == 0 || m_swarm.m_particles.empty()) {
        m_history.clear();
        return;
    }
    if (m_history.empty() || m_history.back().iteration != m_swarm.m_iteration)
        m_history.push_back(MeasureStepCosts(m_swarm));
}

/*
 * Timer ticks, commands and direct steps move the swarm on and then call Record, which keeps the
 * history matched to it. Resets made here go through ResetFromLast, which needs m_afterReset
 * retaken after each one. Redraw comes last, once swarm and history agree.
 */
#include "web/PageView.h"

#include "platform/Window.h"
#include "view/Commands.h"

PageView::PageView(std::int32_t particleCount, std::int32_t targetCount, float spaceSize,
                   std::uint32_t seed)
    : CPSOView(particleCount, targetCount, spaceSize, seed), m_afterReset(m_swarm.State())
{
}

void PageView::SetupGL()
{
    CPSOView::SetupGL();  // the swarm's first Reset
    // Replaces the constructor's snapshot, taken before that Reset; restoring the old one would
    // make the next reset repeat this swarm.
    m_afterReset = m_swarm.State();
}

void PageView::OnTimer(unsigned id)
{
    CPSOView::OnTimer(id);
    Record();
}

bool PageView::OnCmdMsg(unsigned id, platform::CommandState* state)
{
    if (!state && (id == ID_RESET || id == ID_STOP)) {
        if (id == ID_STOP)
            OnPause();
        else
            OnPlay();
        ResetFromLast();
        Record();
        // The new swarm shows at once, not at the next tick, which may never come while
        // paused.
        Redraw();
        return true;
    }
    const bool handled = CPSOView::OnCmdMsg(id, state);
    if (handled && !state) {
        Record();
        Redraw();
    }
    return handled;
}

void PageView::StepOnce()
{
    Advance();
    Redraw();
}

void PageView::SkipResets(std::int32_t count)
{
    if (count <= 0)
        return;
    for (std::int32_t i = 0; i < count; ++i)
        ResetFromLast();
    m_interp = 0.0f;
    Record();
    Redraw();
}

void PageView::Advance()
{
    m_interp = 0.0f;
    StepSwarm();
    Record();
}

void PageView::ResetFromLast()
{
    // Undoes whatever the steps drew, so the next swarm is the same after 5 iterations or 50.
    m_swarm.Restore(m_afterReset);
    ResetSwarm();
    m_afterReset = m_swarm.State();
    ++m_resets;
}

void PageView::Record()
{
    if (m_swarm.m_iteration == 0 || m_swarm.m_particles.empty()) {
        m_history.clear();
        return;
    }
    // A repeat call within one iteration adds nothing: calls at 7, 7 and 8 leave two entries.
    if (m_history.empty() || m_history.back().iteration != m_swarm.m_iteration)
        m_history.push_back(MeasureStepCosts(m_swarm));
}

void PageView::Redraw()
{
    if (platform::Window* window = GetWindow())
        window->redrawNow();
}

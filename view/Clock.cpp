// The animation clock and the commands that start, stop and reset it.

#include "view/CPSOView.h"

void CPSOView::OnTimer(unsigned /*id*/)
{
    // Accumulated in single precision: 200 steps of 0.005 fall just short of 1, so the wrap
    // and the swarm's iteration come on the 201st tick. The clock counts ticks, not time.
    m_interp += m_interpStep;
    if (m_interp >= 1.0f) {
        m_interp = 0.0f;
        // A swarm that was never reset (no pixel format, so no SetupGL) has nothing to step;
        // Step leaves it alone and the clock simply runs on.
        StepSwarm();
    }
    // Paint now rather than when the message loop gets round to it: one frame per tick.
    if (platform::Window* window = GetWindow())
        window->redrawNow();
}

void CPSOView::ShowTick(std::int64_t tick)
{
    // RenderGL adds its degree before it draws: leave the angle one short of the tick's, so
    // that the first frame (tick 0) wraps from 359 to 0.
    if (m_rotate)
        m_angle = static_cast<float>((tick + 359) % 360);
    if (platform::Window* window = GetWindow())
        window->redrawNow();
}

void CPSOView::OnPlay()
{
    // Setting a running timer re-arms it: still one timer, same speed.
    if (platform::Window* window = GetWindow())
        window->setTimer(kAnimationTimer, kAnimationPeriodMs);
}

void CPSOView::OnPause()
{
    if (platform::Window* window = GetWindow())
        window->killTimer(kAnimationTimer);
}

void CPSOView::OnStop()
{
    OnPause();
    ResetSwarm();
}

void CPSOView::OnReset()
{
    // The timer is left as it is: a paused animation stays paused.
    ResetSwarm();
}

void CPSOView::OnRotate()
{
    m_rotate = !m_rotate;
}

void CPSOView::OnTrails()
{
    m_showTrails = !m_showTrails;
    // A paused view shows the change now, not at a tick that may not come.
    if (platform::Window* window = GetWindow())
        window->redrawNow();
}

void CPSOView::StepSwarm()
{
    m_swarm.Step();
    m_trail.Record(m_swarm.m_particles);
}

void CPSOView::ResetSwarm()
{
    m_swarm.Reset();
    m_trail.Clear();
}

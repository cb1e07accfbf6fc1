#include "python/TrailReplay.h"

#include <cstring>
#include <stdexcept>

namespace {

// A replay of millions of steps takes seconds: Ctrl+C is looked for this often.
constexpr std::int64_t kStepsBetweenLooks = 4096;

bool SameFloats(const FloatVector& a, const FloatVector& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Whether the replay stands where the swarm stands: every particle now, before its last move
// and at its best, bit for bit (a diverged particle's NaN as the very same NaN), and the
// generator at the same draw.
bool SameState(const CSwarm& replay, const CSwarm& swarm)
{
    if (replay.m_iteration != swarm.m_iteration || replay.m_random.State() != swarm.m_random.State() ||
        replay.m_particles.size() != swarm.m_particles.size())
        return false;
    for (std::size_t i = 0; i < swarm.m_particles.size(); ++i) {
        const Particle& a = replay.m_particles[i];
        const Particle& b = swarm.m_particles[i];
        if (!SameFloats(a.position, b.position) || !SameFloats(a.previousPosition, b.previousPosition) ||
            !SameFloats(a.bestPosition, b.bestPosition))
            return false;
    }
    return true;
}

}  // namespace

const SwarmTrail* TrailReplay::TrailOf(const CSwarm& swarm,
                                       const std::vector<std::int32_t>& stepsBeforeResets, int moves,
                                       const std::function<bool()>& interrupted)
{
    // The history only grows, so the kept replay is still on the swarm's way unless it has
    // gone past the swarm; it goes on when its trail keeps as many ends.
    const bool goesOn = m_replay && m_trail.Moves() >= moves &&
                        (m_resetsDone < stepsBeforeResets.size() ||
                         (m_resetsDone == stepsBeforeResets.size() && m_replay->m_iteration <= swarm.m_iteration));
    if (!goesOn) {
        m_replay.reset();
        m_replay = std::make_unique<CSwarm>(swarm.m_particleCount, swarm.m_dimensions,
                                            swarm.m_targetCount, swarm.m_spaceSize, swarm.Seed(),
                                            swarm.Rules());
        m_replay->Reset();
        m_resetsDone = 0;
        m_trail = SwarmTrail(moves);
    }
    std::int64_t steps = 0;
    // Steps the replay to `iteration`, recording the ends of the steps after `unkept`; false
    // when interrupted, the replay then given up.
    const auto stepTo = [&](std::int32_t iteration, std::int64_t unkept) {
        while (m_replay->m_iteration < iteration) {
            if (++steps % kStepsBetweenLooks == 0 && interrupted && interrupted()) {
                m_replay.reset();
                return false;
            }
            m_replay->Step();
            if (m_replay->m_iteration > unkept)
                m_trail.Record(m_replay->m_particles);
        }
        return true;
    };
    // Before a Reset nothing of the trail stays: the view clears its own at each.
    for (; m_resetsDone < stepsBeforeResets.size(); ++m_resetsDone) {
        if (!stepTo(stepsBeforeResets[m_resetsDone], stepsBeforeResets[m_resetsDone]))
            return nullptr;
        m_replay->Reset();
        m_trail.Clear();
    }
    // Only the last Moves() steps leave ends the trail keeps. When steps are passed over,
    // Moves() steps are recorded after them, which push out every end recorded before.
    if (!stepTo(swarm.m_iteration, static_cast<std::int64_t>(swarm.m_iteration) - m_trail.Moves()))
        return nullptr;
    if (!SameState(*m_replay, swarm)) {
        m_replay.reset();
        throw std::logic_error("the swarm's trail could not be replayed: the swarm was moved "
                               "other than by its reset, step and run");
    }
    return &m_trail;
}

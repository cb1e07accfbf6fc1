#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "swarm/Swarm.h"
#include "swarm/SwarmTrail.h"

// The trail of a module's swarm, which keeps no past positions: a step pays nothing for a
// trail nobody draws. A module's swarm changes only by Reset and Step (its construction
// resets it once; reset, step and run do the rest, a run stopped early always between two
// steps), and what each does depends only on the state the ones before left. So a fresh swarm
// of the same shape, seed and rules, given the same Resets and Steps in the same order,
// passes through the very same states, and its trail is the swarm's. The steps between resets
// must be replayed too: they draw from the generator the next Reset goes on with, and leave
// the personal bests a Reset keeps the coordinates of. The replay is kept, so that the next
// frame of the same swarm goes on from where this one stopped instead of starting over.
class TrailReplay {
public:
    // The ends of the last `moves` moves (1 to SwarmTrail::kMostMoves) of `swarm`, whose
    // history since its first Reset is `stepsBeforeResets`: the iteration it had reached as
    // each later Reset came, in order. `interrupted` is asked every few thousand steps; when
    // it says so, the replay is given up and nothing returned. Throws std::logic_error when
    // the replay did not land on the swarm's state, which would mean it was moved some other
    // way.
    //
    // The trail returned may keep more moves than asked for (it is the replay's own, kept
    // until the next call): a view shows as many as it was made to.
    const SwarmTrail* TrailOf(const CSwarm& swarm, const std::vector<std::int32_t>& stepsBeforeResets,
                              int moves, const std::function<bool()>& interrupted);

private:
    std::unique_ptr<CSwarm> m_replay;
    std::size_t m_resetsDone = 0;  // of stepsBeforeResets
    SwarmTrail m_trail;
};

/*
 * Walks a list of targets in order and stops at the first that answers true. Querying and
 * executing both go through Offer, so they search the same targets in the same order.
 */
#include "app/shell/CommandRoute.h"

namespace shell {

CommandRoute::CommandRoute(std::initializer_list<platform::CommandTarget*> targets)
{
    for (platform::CommandTarget* t : targets) {
        if (t)
            m_targets.push_back(t);
    }
}

bool CommandRoute::Offer(unsigned id, platform::CommandState* state) const
{
    for (platform::CommandTarget* t : m_targets) {
        if (t->OnCmdMsg(id, state))
            return true;
    }
    return false;
}

platform::CommandState CommandRoute::Query(unsigned id) const
{
    platform::CommandState state;
    if (!Offer(id, &state))
        state.enabled = false;
    return state;
}

bool CommandRoute::Execute(unsigned id) const
{
    // Updates first; the second pass, with null state, runs the handler.
    if (!Query(id).enabled)
        return false;
    return Offer(id, nullptr);
}

}  // namespace shell

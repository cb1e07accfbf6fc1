#pragma once

#include <initializer_list>
#include <vector>

#include "platform/CommandTarget.h"

// One command's way through the program: offered to each target in turn until one
// handles it. A command that no target handles is disabled, so menus and buttons grey it
// out and keys that send it do nothing.
namespace shell {

class CommandRoute {
public:
    // Null targets are skipped, so a route can name parts that do not exist yet.
    CommandRoute(std::initializer_list<platform::CommandTarget*> targets);

    // The state menus and buttons show: disabled when no target handles the command,
    // otherwise as the first handling target's update handler leaves it.
    platform::CommandState Query(unsigned id) const;

    // Runs the command's handler, unless the command is disabled. Returns whether a
    // handler ran.
    bool Execute(unsigned id) const;

    // Offers the command as it is, to run (state null) or to update (state set); returns
    // whether some target handles it.
    bool Offer(unsigned id, platform::CommandState* state) const;

private:
    std::vector<platform::CommandTarget*> m_targets;
};

}  // namespace shell

#pragma once

#include <cstddef>
#include <optional>

// Commands (menu items, keys, toolbar buttons) travel along a route of command targets;
// the first target with a handler takes the command.
namespace platform {

// Filled in while the shell asks whether a command can run: a target that handles the
// command leaves it enabled, an update handler may disable it or set a check mark.
struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // With state null: run this target's handler for id. With state set: run only its update
    // handler, if any. Returns whether this target handles id at all.
    virtual bool OnCmdMsg(unsigned id, CommandState* state) { (void)id; (void)state; return false; }
};

// A target's handlers, as a table of member functions, chained to its base's table.
template <class T>
struct CommandEntry {
    unsigned id;
    void (T::*handler)();
};

template <class T, std::size_t N>
bool DispatchCommand(T& target, const CommandEntry<T> (&entries)[N], unsigned id,
                     CommandState* state)
{
    for (const CommandEntry<T>& e : entries) {
        if (e.id == id) {
            if (!state)
                (target.*e.handler)();
            return true;
        }
    }
    return false;
}

}  // namespace platform

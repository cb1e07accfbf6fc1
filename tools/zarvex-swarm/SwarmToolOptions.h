#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/SwarmShapeOptions.h"

// The command line of zarvex-swarm, parsed without touching the process: main passes the
// arguments and the memory it may use, and turns the result into output or an exit status.

enum class TraceFormat { Csv, Summary };

struct SwarmToolOptions : SwarmShape {
    std::int32_t iterations = 10;
    TraceFormat format = TraceFormat::Csv;
};

struct SwarmToolCommand {
    enum class Action { Run, ShowHelp, Fail } action = Action::Run;
    SwarmToolOptions options;
    std::string error;  // one line, without the trailing newline, when action is Fail
};

// Arguments after the program name. Accepts "--name value" and "--name=value"; a later
// occurrence of an option overrides an earlier one. A swarm whose estimated size exceeds
// memoryBudget is refused.
SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget);

std::string SwarmToolHelp();

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The command line of zarvex-swarm, parsed without touching the process: main passes the
// arguments and the memory it may use, and turns the result into output or an exit status.

enum class TraceFormat { Csv, Summary };

struct SwarmToolOptions {
    std::int32_t iterations = 10;
    TraceFormat format = TraceFormat::Csv;
    std::int32_t particles;
    std::int32_t targets;
    float space;

    SwarmToolOptions();  // the swarm's own defaults
};

struct SwarmToolCommand {
    enum class Action { Run, ShowHelp, Fail } action = Action::Run;
    SwarmToolOptions options;
    std::string error;  // one line, without the trailing newline, when action is Fail
};

// A generous estimate of the bytes a reset swarm of this size holds.
std::uint64_t EstimateSwarmBytes(std::uint64_t particles, std::uint64_t targets);

// Arguments after the program name. Accepts "--name value" and "--name=value"; a later
// occurrence of an option overrides an earlier one. A swarm whose estimated size exceeds
// memoryBudget is refused, so that a mistyped count fails at once instead of exhausting memory.
SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget);

std::string SwarmToolHelp();

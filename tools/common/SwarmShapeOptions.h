#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "swarm/Swarm.h"

class ToolCommandLine;

// The swarm a tool runs: --particles, --targets, --space and --seed, with the swarm's own
// defaults and the same checks in every tool.
struct SwarmShape {
    std::int32_t particles = CSwarm::kDefaultParticleCount;
    std::int32_t targets = CSwarm::kDefaultTargetCount;
    float space = CSwarm::kDefaultSpaceSize;
    std::uint32_t seed = 1;
};

void AddSwarmShapeOptions(ToolCommandLine& commandLine, SwarmShape& shape);

// A generous estimate of the bytes a reset swarm of this size holds.
std::uint64_t EstimateSwarmBytes(std::uint64_t particles, std::uint64_t targets);

// Why a swarm of this shape cannot be run with `memoryBudget` bytes, or nothing when it can:
// a mistyped count fails at once instead of exhausting the machine's memory.
std::optional<std::string> SwarmShapeProblem(const SwarmShape& shape, std::uint64_t memoryBudget);

// Why a whole run cannot be made with `memoryBudget` bytes, or nothing: the swarm's bytes and
// `otherBytes` for what the run holds beside it (its output on the way, GL, frames), which
// `what` names ("the swarm and its JSON lines").
std::optional<std::string> RunMemoryProblem(const SwarmShape& shape, std::uint64_t otherBytes,
                                            const std::string& what, std::uint64_t memoryBudget);

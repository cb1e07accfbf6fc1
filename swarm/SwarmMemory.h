#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "swarm/SwarmShape.h"

// What a swarm and what is kept of its run take in memory, told before they are made: a
// mistyped count fails at once instead of exhausting the machine's memory.

// A generous estimate of the bytes a reset swarm of this size holds.
std::uint64_t EstimateSwarmBytes(std::uint64_t particles, std::uint64_t targets);

// "more than the 1024 MiB of memory available": how a memory problem ends.
std::string MoreThanAvailable(std::uint64_t memoryBudget);

// Why a swarm of this shape cannot be made with `memoryBudget` bytes, or nothing.
std::optional<std::string> SwarmMemoryProblem(const SwarmShape& shape, std::uint64_t memoryBudget);

// Why a whole run cannot be made with `memoryBudget` bytes, or nothing: the swarm's bytes and
// `otherBytes` for what the run holds beside it (its output on the way, GL, frames), which
// `what` names ("the swarm and its JSON lines").
std::optional<std::string> RunMemoryProblem(const SwarmShape& shape, std::uint64_t otherBytes,
                                            const std::string& what, std::uint64_t memoryBudget);

// The bytes one step adds to a run's history: its summary, and with `withPositions` where each
// of `particles` particles stood and what it cost.
std::uint64_t HistoryBytesPerStep(std::uint64_t particles, bool withPositions);

// Why a history of `steps` steps cannot be kept with `memoryBudget` bytes, or nothing.
std::optional<std::string> HistoryMemoryProblem(std::uint64_t steps, std::uint64_t particles,
                                                bool withPositions, std::uint64_t memoryBudget);

#include "swarm/SwarmMemory.h"

#include "swarm/Particle.h"

namespace {

std::string Mib(std::uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

std::uint64_t ShapeBytes(const SwarmShape& shape)
{
    return EstimateSwarmBytes(static_cast<std::uint64_t>(shape.particles),
                              static_cast<std::uint64_t>(shape.targets));
}

}  // namespace

std::uint64_t EstimateSwarmBytes(std::uint64_t particles, std::uint64_t targets)
{
    // Each particle holds three small heap arrays and each target one; an allocator's
    // bookkeeping and rounding cost about 32 bytes per array on top of the floats.
    constexpr std::uint64_t kPerArray = 32;
    constexpr std::uint64_t dims = CSwarm::kDefaultDimensions;
    constexpr std::uint64_t perParticle = sizeof(Particle) + 3 * (kPerArray + dims * sizeof(float));
    constexpr std::uint64_t perTarget = sizeof(FloatVector) + kPerArray + (dims + 1) * sizeof(float);
    // Counts come in as 32-bit values, so neither product can overflow 64 bits.
    return particles * perParticle + targets * perTarget;
}

std::string MoreThanAvailable(std::uint64_t memoryBudget)
{
    return "more than the " + Mib(memoryBudget) + " of memory available";
}

std::optional<std::string> SwarmMemoryProblem(const SwarmShape& shape, std::uint64_t memoryBudget)
{
    const std::uint64_t needed = ShapeBytes(shape);
    if (needed <= memoryBudget)
        return std::nullopt;
    return std::to_string(shape.particles) + " particles and " + std::to_string(shape.targets) +
           " targets need about " + Mib(needed) + ", " + MoreThanAvailable(memoryBudget);
}

std::optional<std::string> RunMemoryProblem(const SwarmShape& shape, std::uint64_t otherBytes,
                                            const std::string& what, std::uint64_t memoryBudget)
{
    const std::uint64_t needed = ShapeBytes(shape) + otherBytes;
    if (needed <= memoryBudget)
        return std::nullopt;
    return "the run needs about " + Mib(needed) + " (" + what + "), " +
           MoreThanAvailable(memoryBudget);
}

std::uint64_t HistoryBytesPerStep(std::uint64_t particles, bool withPositions)
{
    // The step's iteration and guide as 64-bit numbers, its three costs and two measures as
    // floats; with the positions, three floats and a cost a particle.
    return 2 * 8 + 5 * 4 + (withPositions ? particles * (3 * 4 + 4) : 0);
}

std::optional<std::string> HistoryMemoryProblem(std::uint64_t steps, std::uint64_t particles,
                                                bool withPositions, std::uint64_t memoryBudget)
{
    const std::uint64_t needed = HistoryBytesPerStep(particles, withPositions) * steps;
    if (needed <= memoryBudget)
        return std::nullopt;
    return "a history of " + std::to_string(steps) + " steps" +
           (withPositions ? " with the positions of " + std::to_string(particles) + " particles"
                          : "") +
           " needs about " + Mib(needed) + ", " + MoreThanAvailable(memoryBudget);
}

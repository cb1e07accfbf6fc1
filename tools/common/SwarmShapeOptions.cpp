#include "tools/common/SwarmShapeOptions.h"

#include "tools/common/OptionValues.h"
#include "tools/common/ToolCommandLine.h"

void AddSwarmShapeOptions(ToolCommandLine& commandLine, SwarmShape& shape)
{
    commandLine.addOption("--particles", [&shape](const std::string& text) {
        shape.particles = ParseCount("--particles", text);
    });
    commandLine.addOption("--targets", [&shape](const std::string& text) {
        shape.targets = ParseCount("--targets", text);
    });
    commandLine.addOption("--space", [&shape](const std::string& text) {
        shape.space = ParseSpace("--space", text, CSwarm::kDefaultDimensions);
    });
    commandLine.addOption("--seed", [&shape](const std::string& text) {
        shape.seed = ParseSeed("--seed", text);
    });
}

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

std::optional<std::string> SwarmShapeProblem(const SwarmShape& shape, std::uint64_t memoryBudget)
{
    const std::uint64_t needed = EstimateSwarmBytes(static_cast<std::uint64_t>(shape.particles),
                                                    static_cast<std::uint64_t>(shape.targets));
    if (needed <= memoryBudget)
        return std::nullopt;
    return std::to_string(shape.particles) + " particles and " + std::to_string(shape.targets) +
           " targets need about " + std::to_string(needed >> 20) + " MiB, more than the " +
           std::to_string(memoryBudget >> 20) + " MiB of memory available";
}

std::optional<std::string> RunMemoryProblem(const SwarmShape& shape, std::uint64_t otherBytes,
                                            const std::string& what, std::uint64_t memoryBudget)
{
    const std::uint64_t needed = EstimateSwarmBytes(static_cast<std::uint64_t>(shape.particles),
                                                    static_cast<std::uint64_t>(shape.targets)) +
                                 otherBytes;
    if (needed <= memoryBudget)
        return std::nullopt;
    return "the run needs about " + std::to_string(needed >> 20) + " MiB (" + what +
           "), more than the " + std::to_string(memoryBudget >> 20) + " MiB of memory available";
}

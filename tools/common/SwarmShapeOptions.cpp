/*
 * Offers the swarm's size, space and seed as command-line options: each setter reads one into a
 * SwarmShapeInput, which a shared judge checks and converts to a SwarmShape.
 */
#include "tools/common/SwarmShapeOptions.h"

#include "tools/common/OptionValues.h"
#include "tools/common/JudgedOptions.h"

void AddSwarmShapeOptions(ToolCommandLine& commandLine, SwarmShape& shape)
{
    const auto judge = [](const SwarmShapeInput& input) {
        ThrowIfProblem(SwarmShapeProblem(input, kShapeOptionNames));
        return ShapeOf(input);
    };
    // Counts and the seed are read as whole numbers; only the space may have a fraction.
    AddJudgedOptions<SwarmShapeInput>(
        commandLine, shape, judge,
        {{"--particles", [](SwarmShapeInput& in, const std::string& text) { in.particles = ReadWhole("--particles", text); }},
         {"--targets", [](SwarmShapeInput& in, const std::string& text) { in.targets = ReadWhole("--targets", text); }},
         {"--space", [](SwarmShapeInput& in, const std::string& text) { in.space = ReadReal("--space", text); }},
         {"--seed", [](SwarmShapeInput& in, const std::string& text) { in.seed = ReadWhole("--seed", text); }}});
}

#include "tools/common/SwarmShapeOptions.h"

#include <memory>

#include "tools/common/OptionValues.h"
#include "tools/common/ToolCommandLine.h"

void AddSwarmShapeOptions(ToolCommandLine& commandLine, SwarmShape& shape)
{
    // Every value but the one just read has passed the check already (or is a default), so
    // the shape's problem is that value's.
    const auto input = std::make_shared<SwarmShapeInput>();
    const auto store = [input, &shape](auto set) {
        return [input, &shape, set](const std::string& text) {
            set(*input, text);
            ThrowIfProblem(SwarmShapeProblem(*input, kShapeOptionNames));
            shape = ShapeOf(*input);
        };
    };
    commandLine.addOption("--particles", store([](SwarmShapeInput& in, const std::string& text) {
        in.particles = ReadWhole("--particles", text);
    }));
    commandLine.addOption("--targets", store([](SwarmShapeInput& in, const std::string& text) {
        in.targets = ReadWhole("--targets", text);
    }));
    commandLine.addOption("--space", store([](SwarmShapeInput& in, const std::string& text) {
        in.space = ReadReal("--space", text);
    }));
    commandLine.addOption("--seed", store([](SwarmShapeInput& in, const std::string& text) {
        in.seed = ReadWhole("--seed", text);
    }));
}

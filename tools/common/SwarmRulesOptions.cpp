#include "tools/common/SwarmRulesOptions.h"

#include <memory>

#include "tools/common/OptionValues.h"
#include "tools/common/ToolCommandLine.h"

std::string SwarmRulesOptionsHelp()
{
    return "  --inertia W          weight of a particle's own last move, from 0 to 1\n"
           "                       (default 0)\n"
           "  --cognitive C1       weight of the pull towards the particle's own best, from 0\n"
           "                       to 4 (default 2)\n"
           "  --social C2          weight of the pull towards the guide, from 0 to 4\n"
           "                       (default 2)\n"
           "  --max-speed V        the longest step a coordinate may take, a number above 0\n";
}

void AddSwarmRulesOptions(ToolCommandLine& commandLine, SwarmRules& rules)
{
    // Every value but the one just read has passed the check already (or is a default), so
    // the rules' problem is that value's.
    const auto input = std::make_shared<SwarmRulesInput>();
    const auto store = [input, &rules](auto set) {
        return [input, &rules, set](const std::string& text) {
            set(*input, text);
            ThrowIfProblem(SwarmRulesProblem(*input, kRulesOptionNames));
            rules = RulesOf(*input);
        };
    };
    commandLine.addOption("--inertia", store([](SwarmRulesInput& in, const std::string& text) {
        in.inertia = ReadReal("--inertia", text);
    }));
    commandLine.addOption("--cognitive", store([](SwarmRulesInput& in, const std::string& text) {
        in.cognitive = ReadReal("--cognitive", text);
    }));
    commandLine.addOption("--social", store([](SwarmRulesInput& in, const std::string& text) {
        in.social = ReadReal("--social", text);
    }));
    commandLine.addOption("--max-speed", store([](SwarmRulesInput& in, const std::string& text) {
        in.maxSpeed = ReadReal("--max-speed", text);
    }));
}

/*
 * Offers the four numbers behind a particle's moves as command-line options, with their help text.
 * Each setter reads one option into a SwarmRulesInput, and a shared judge turns that input into
 * SwarmRules.
 */
#include "tools/common/SwarmRulesOptions.h"

#include "tools/common/OptionValues.h"
#include "tools/common/JudgedOptions.h"

std::string SwarmRulesOptionsHelp()
{
    // Defaults and ranges are plain text here, tied to no constant: a change to the swarm's own
    // has to be repeated in these lines.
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
    // The check runs before the conversion, so RulesOf gets only input in which no problem was
    // found.
    const auto judge = [](const SwarmRulesInput& input) {
        ThrowIfProblem(SwarmRulesProblem(input, kRulesOptionNames));
        return RulesOf(input);
    };
    AddJudgedOptions<SwarmRulesInput>(
        commandLine, rules, judge,
        {{"--inertia", [](SwarmRulesInput& in, const std::string& text) { in.inertia = ReadReal("--inertia", text); }},
         {"--cognitive", [](SwarmRulesInput& in, const std::string& text) { in.cognitive = ReadReal("--cognitive", text); }},
         {"--social", [](SwarmRulesInput& in, const std::string& text) { in.social = ReadReal("--social", text); }},
         {"--max-speed", [](SwarmRulesInput& in, const std::string& text) { in.maxSpeed = ReadReal("--max-speed", text); }}});
}

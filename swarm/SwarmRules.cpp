#include "swarm/SwarmRules.h"

#include <cmath>

namespace {

// As messages show a value; a NaN the user did not spell is "nan" whatever its sign bit, as
// every output of the program writes it.
std::string Shown(const RealInput& input)
{
    if (input.written.empty() && std::isnan(input.value))
        return "nan";
    return Written(input);
}

// The limits are whole numbers, written as a user would type them: 1000000, not 1e+06.
std::string LimitText(double limit)
{
    return std::to_string(static_cast<long long>(limit));
}

std::optional<std::string> RangeProblem(const RealInput& input, const std::string& name,
                                        double most)
{
    if (!std::isfinite(input.value))
        return name + " must be a finite number, not " + Shown(input);
    if (!(input.value >= 0.0 && input.value <= most))
        return name + " must be from 0 to " + LimitText(most) + ", not " + Shown(input);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SwarmRulesProblem(const SwarmRulesInput& input,
                                             const SwarmRulesNames& names)
{
    if (auto problem = RangeProblem(input.inertia, names.inertia, SwarmRules::kMaxInertia))
        return problem;
    if (auto problem = RangeProblem(input.cognitive, names.cognitive, SwarmRules::kMaxWeight))
        return problem;
    if (auto problem = RangeProblem(input.social, names.social, SwarmRules::kMaxWeight))
        return problem;
    if (!input.maxSpeed)
        return std::nullopt;
    const RealInput& speed = *input.maxSpeed;
    const std::string& name = names.maxSpeed;
    if (!std::isfinite(speed.value))
        return name + " must be a finite number, not " + Shown(speed);
    if (!(speed.value > 0.0))
        return name + " must be greater than 0, not " + Shown(speed);
    if (speed.value > SwarmRules::kMaxSpeedLimit)
        return name + " must be at most " + LimitText(SwarmRules::kMaxSpeedLimit) + ", not " +
               Shown(speed);
    return std::nullopt;
}

SwarmRules RulesOf(const SwarmRulesInput& input)
{
    SwarmRules rules;
    rules.inertia = input.inertia.value;
    rules.cognitive = input.cognitive.value;
    rules.social = input.social.value;
    if (input.maxSpeed)
        rules.maxSpeed = input.maxSpeed->value;
    return rules;
}

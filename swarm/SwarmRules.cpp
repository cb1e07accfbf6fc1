#include "swarm/SwarmRules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The shortest text that reads back as `value`; a NaN is "nan" whatever its sign bit, as every
// output of the program writes it.
std::string NumberText(double value)
{
    if (std::isnan(value))
        return "nan";
    char text[32];
    // Whole numbers as they are typed: a limit of 1000000 reads better than 1e+06.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

std::optional<std::string> RangeProblem(const std::string& name, double value, double most)
{
    if (!std::isfinite(value))
        return name + " must be a finite number, not " + NumberText(value);
    if (!(value >= 0.0 && value <= most))
        return name + " must be from 0 to " + NumberText(most) + ", not " + NumberText(value);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SwarmRulesProblem(const SwarmRules& rules, const RuleNames& names)
{
    if (auto problem = RangeProblem(names.inertia, rules.inertia, SwarmRules::kMaxInertia))
        return problem;
    if (auto problem = RangeProblem(names.cognitive, rules.cognitive, SwarmRules::kMaxWeight))
        return problem;
    if (auto problem = RangeProblem(names.social, rules.social, SwarmRules::kMaxWeight))
        return problem;
    if (!rules.maxSpeed)
        return std::nullopt;
    const double speed = *rules.maxSpeed;
    const std::string& name = names.maxSpeed;
    if (!std::isfinite(speed))
        return name + " must be a finite number, not " + NumberText(speed);
    if (!(speed > 0.0))
        return name + " must be greater than 0, not " + NumberText(speed);
    if (speed > SwarmRules::kMaxSpeedLimit)
        return name + " must be at most " + NumberText(SwarmRules::kMaxSpeedLimit) + ", not " +
               NumberText(speed);
    return std::nullopt;
}

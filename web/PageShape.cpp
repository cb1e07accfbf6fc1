/*
 * Turns the optional numbers an address gave into a checked swarm shape, or into one sentence
 * saying why not. A static table holds each field's word, kind, limits and fallback, and the
 * single-value check, the wording of a rule and the full reading all work from it. The full
 * reading goes field by field first, then puts the assembled swarm through the swarm's own shape,
 * memory and rules checks. The first problem found ends the reading, so at most one is reported.
 */
#include "web/PageShape.h"

#include <cmath>
#include <cstdio>

#include "swarm/SwarmMemory.h"

namespace {

// What the browser gives the program at most (emscripten's largest memory).
constexpr std::uint64_t kPageMemory = std::uint64_t{2} << 30;

// A limit as the page words it: all of them are whole.
std::string Limit(double value)
{
    // Through an integer, because to_string of a double would write 5000 as "5000.000000".
    return std::to_string(static_cast<std::int64_t>(value));
}

std::string Number(double value)
{
    char text[32];
    // Nine significant digits and no trailing zeros: 2.5 reads "2.5", while 4294967296 has ten
    // digits and reads "4.2949673e+09".
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

bool IsRule(const PageField& field)
{
    return field.kind == PageField::Kind::Weight || field.kind == PageField::Kind::Limit;
}

// The rules among the values, each not given keeping the swarm's default.
SwarmRulesInput RulesInputOf(const PageValues& values)
{
    SwarmRulesInput input;
    if (values[kInertia])
        input.inertia = *values[kInertia];
    if (values[kCognitive])
        input.cognitive = *values[kCognitive];
    if (values[kSocial])
        input.social = *values[kSocial];
    // Still empty after the fallbacks are filled in when no speed limit was given, since that
    // field's fallback is itself empty.
    if (values[kMaxSpeed])
        input.maxSpeed = RealInput(*values[kMaxSpeed]);
    return input;
}

SwarmRulesNames RulesNames()
{
    const auto& fields = PageFields();
    // Filled by position, so that a refusal of the rules speaks of them in the address's words.
    return {fields[kInertia].name, fields[kCognitive].name, fields[kSocial].name,
            fields[kMaxSpeed].name};
}

}  // namespace

const std::array<PageField, kPageFieldCount>& PageFields()
{
    using Kind = PageField::Kind;
    static const SwarmShape swarm;
    static const PageShape shape;
    // Rows are matched to PageFieldIndex by position alone. A row too few would still compile and
    // leave the last field with a null name.
    static const std::array<PageField, kPageFieldCount> fields{{
        {"particles", Kind::Whole, 1, 5000, static_cast<double>(swarm.particles)},
        {"targets", Kind::Whole, 1, 500, static_cast<double>(swarm.targets)},
        {"space", Kind::Size, 0, 1000, static_cast<double>(swarm.space)},
        {"seed", Kind::Whole, 0, 4294967295.0, static_cast<double>(swarm.seed)},
        {"inertia", Kind::Weight, 0, SwarmRules::kMaxInertia, SwarmRules::kDefaultInertia},
        {"cognitive", Kind::Weight, 0, SwarmRules::kMaxWeight, SwarmRules::kDefaultCognitive},
        {"social", Kind::Weight, 0, SwarmRules::kMaxWeight, SwarmRules::kDefaultSocial},
        {"max_speed", Kind::Limit, 0, SwarmRules::kMaxSpeedLimit, std::nullopt},
        {"resets", Kind::Whole, 0, 10000, static_cast<double>(shape.resets)},
        {"iteration", Kind::Whole, 0, 100000, static_cast<double>(shape.iteration)},
        {"trails", Kind::Whole, 0, SwarmTrail::kMostMoves, static_cast<double>(shape.trails)},
    }};
    return fields;
}

bool PageValueAllowed(std::size_t index, double value)
{
    // An index outside the table throws std::out_of_range here.
    const PageField& field = PageFields().at(index);
    if (IsRule(field)) {
        // The swarm's own check, of this value alone.
        PageValues one;
        // The other entries stay empty and keep their defaults, so a refusal can only come from
        // this value.
        one[index] = value;
        return !SwarmRulesProblem(RulesInputOf(one));
    }
    if (!std::isfinite(value) || value > field.most)
        return false;
    // Judged after rounding to float: 1e-46 is above 0 as a double but becomes 0.0f, so it is
    // refused.
    if (field.kind == PageField::Kind::Size)
        return static_cast<float>(value) > 0.0f;
    return value >= field.least && value == std::floor(value);
}

std::string PageValueRule(const PageField& field)
{
    switch (field.kind) {
    case PageField::Kind::Size:
        return "a number above 0 (1.5e-45 or more), at most " + Limit(field.most);
    case PageField::Kind::Weight:
        return "a number from " + Limit(field.least) + " to " + Limit(field.most);
    case PageField::Kind::Limit:
        return "a number above 0, at most " + Limit(field.most);
    case PageField::Kind::Whole:
        break;
    }
    return "a whole number from " + Limit(field.least) + " to " + Limit(field.most);
}

std::variant<PageShape, std::string> ReadPageShape(const PageValues& given)
{
    const auto& fields = PageFields();
    PageValues values = given;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!values[i]) {
            // Fallbacks skip the field check; only given values go through it.
            values[i] = fields[i].fallback;
            continue;
        }
        // With 5001 particles this gives "the particles 5001 is not a whole number from 1 to
        // 5000".
        if (!PageValueAllowed(i, *values[i]))
            return "the " + std::string(fields[i].name) + " " + Number(*values[i]) + " is not " +
                   PageValueRule(fields[i]);
    }
    PageShape shape;
    // Each field read here has a fallback, so none is empty, and the checks above keep the whole
    // numbers within their integer types.
    shape.swarm.particles = static_cast<std::int32_t>(*values[kParticles]);
    shape.swarm.targets = static_cast<std::int32_t>(*values[kTargets]);
    shape.swarm.space = static_cast<float>(*values[kSpace]);
    shape.swarm.seed = static_cast<std::uint32_t>(*values[kSeed]);
    shape.resets = static_cast<std::int32_t>(*values[kResets]);
    shape.iteration = static_cast<std::int32_t>(*values[kIteration]);
    shape.trails = static_cast<std::int32_t>(*values[kTrails]);
    // Within the page's limits, and within what the swarm itself allows, as every tool checks.
    SwarmShapeInput input;
    input.particles = shape.swarm.particles;
    input.targets = shape.swarm.targets;
    // The number as given, not the copy already narrowed to float.
    input.space = *values[kSpace];
    input.seed = static_cast<std::int64_t>(shape.swarm.seed);
    if (auto problem = SwarmShapeProblem(input))
        return *problem;
    // Fields that pass one by one can still add up to a swarm too large for the page's memory.
    if (auto problem = SwarmMemoryProblem(shape.swarm, kPageMemory))
        return *problem;
    const SwarmRulesInput rules = RulesInputOf(values);
    if (auto problem = SwarmRulesProblem(rules, RulesNames()))
        return *problem;
    shape.rules = RulesOf(rules);
    return shape;
}

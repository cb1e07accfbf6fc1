/*
 * Turns the swarm's settings into text and back, and decides which texts are usable.
 * ReadSwarmSettings is strict: it trims each text, puts it into the inputs, judges it and stops at
 * the first problem, then holds the finished shape against the memory budget. StoredSwarmSettings
 * is lenient: it runs that same reading once for each stored value and keeps what passes. A value
 * added to SwarmSetting needs its place in TextsOf and a case in both Put and CopySetting.
 */
#include "app/SwarmSettings.h"

#include <charconv>
#include <type_traits>

#include "base/NumberText.h"
#include "base/Text.h"
#include "swarm/SwarmMemory.h"

namespace {

// The dialog's labels: messages name a value as the user sees it.
const SwarmShapeNames kShapeNames{"Particles", "Targets", "Space", "Seed"};
const SwarmRulesNames kRulesNames{"Inertia", "Cognitive", "Social", "Max speed"};

// Strips spaces and tabs only. The result points into the caller's text and must not outlive it. A
// text of nothing but blanks comes out empty, which for the speed limit means none and for the
// other values is a problem.
std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Shortest text that gives the number back; locale-free, unlike printf's.
template <class Number>
std::string NumberText(Number value)
{
    // to_chars writes no terminating null, so the string is built from the range it filled.
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

// The text as a whole number however large, or why it is none; an empty field says it needs one.
std::variant<WholeInput, std::string> ReadWhole(const std::string& name, std::string_view text)
{
    if (text.empty())
        return name + " needs a whole number";
    return ReadWholeText(name, text);
}

// The text as a real number ("nan" and "inf" are numbers here; the checks refuse them), or
// why it is none.
std::variant<RealInput, std::string> ReadReal(const std::string& name, std::string_view text)
{
    if (text.empty())
        return name + " needs a number";
    return ReadRealText(name, text);
}

// Puts the one value into the inputs; the message when its text is no number.
std::optional<std::string> Put(SwarmSetting setting, std::string_view text, SwarmShapeInput& shape,
                               SwarmRulesInput& rules)
{
    std::optional<std::string> problem;
    // The number read into its input, or why the text is none.
    const auto take = [&](auto read, auto& into) {
        // The destination's type, WholeInput or RealInput, picks the alternative to look for; if
        // the result does not hold it, it holds the message, and the input stays as it was.
        if (auto* value = std::get_if<std::remove_reference_t<decltype(into)>>(&read))
            into = *value;
        else
            problem = std::get<std::string>(read);
    };
    const auto whole = [&](const std::string& name, WholeInput& into) { take(ReadWhole(name, text), into); };
    const auto real = [&](const std::string& name, RealInput& into) { take(ReadReal(name, text), into); };
    switch (setting) {
    case SwarmSetting::Particles: whole(kShapeNames.particles, shape.particles); break;
    case SwarmSetting::Targets: whole(kShapeNames.targets, shape.targets); break;
    case SwarmSetting::Space: real(kShapeNames.space, shape.space); break;
    case SwarmSetting::Seed: whole(kShapeNames.seed, shape.seed); break;
    case SwarmSetting::Inertia: real(kRulesNames.inertia, rules.inertia); break;
    case SwarmSetting::Cognitive: real(kRulesNames.cognitive, rules.cognitive); break;
    case SwarmSetting::Social: real(kRulesNames.social, rules.social); break;
    case SwarmSetting::MaxSpeed:
        if (text.empty()) {
            rules.maxSpeed.reset();  // no limit
        } else {
            // The optional must hold an input before a number can be read into it. After a bad
            // text that input stays behind, but ReadSwarmSettings gives up on the whole set then.
            rules.maxSpeed.emplace();
            real(kRulesNames.maxSpeed, *rules.maxSpeed);
        }
        break;
    }
    return problem;
}

// Copies one value and leaves the others alone, so that StoredSwarmSettings can lift the value it
// has just judged out of a set otherwise made of defaults.
void CopySetting(SwarmSetting setting, const SwarmSettings& from, SwarmSettings& to)
{
    switch (setting) {
    case SwarmSetting::Particles: to.shape.particles = from.shape.particles; break;
    case SwarmSetting::Targets: to.shape.targets = from.shape.targets; break;
    case SwarmSetting::Space: to.shape.space = from.shape.space; break;
    case SwarmSetting::Seed: to.shape.seed = from.shape.seed; break;
    case SwarmSetting::Inertia: to.rules.inertia = from.rules.inertia; break;
    case SwarmSetting::Cognitive: to.rules.cognitive = from.rules.cognitive; break;
    case SwarmSetting::Social: to.rules.social = from.rules.social; break;
    case SwarmSetting::MaxSpeed: to.rules.maxSpeed = from.rules.maxSpeed; break;
    }
}

}  // namespace

// Exact, without a tolerance, and the seed counts: the same shape and rules with another seed are
// different settings.
bool SwarmSettings::operator==(const SwarmSettings& other) const
{
    return shape.particles == other.shape.particles && shape.targets == other.shape.targets &&
           shape.space == other.shape.space && shape.seed == other.shape.seed && rules == other.rules;
}

SwarmSettingTexts TextsOf(const SwarmSettings& settings)
{
    const SwarmShape& shape = settings.shape;
    const SwarmRules& rules = settings.rules;
    // The position in this list is the value's SwarmSetting number: Seed is 3, so its text must
    // come fourth.
    return {std::to_string(shape.particles),
            std::to_string(shape.targets),
            NumberText(shape.space),
            std::to_string(shape.seed),
            NumberText(rules.inertia),
            NumberText(rules.cognitive),
            NumberText(rules.social),
            rules.maxSpeed ? NumberText(*rules.maxSpeed) : std::string()};
}

std::variant<SwarmSettings, SwarmSettingsProblem> ReadSwarmSettings(const SwarmSettingTexts& texts,
                                                                    std::uint64_t memoryBudget)
{
    SwarmShapeInput shape;
    SwarmRulesInput rules;
    // Each value is judged once it is read: the values before it have passed already, so the
    // checks' first problem is always this value's.
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i) {
        const auto setting = static_cast<SwarmSetting>(i);
        std::optional<std::string> problem = Put(setting, Trimmed(texts[i]), shape, rules);
        // Relies on the enum's order: 0 to 3 (Particles to Seed) belong to the shape, 4 to 7
        // (Inertia to MaxSpeed) to the rules. A shape value placed after Seed would be judged by
        // the wrong check.
        if (!problem)
            problem = setting <= SwarmSetting::Seed ? SwarmShapeProblem(shape, kShapeNames)
                                                    : SwarmRulesProblem(rules, kRulesNames);
        if (problem)
            return SwarmSettingsProblem{setting, *problem};
    }
    SwarmSettings settings{ShapeOf(shape), RulesOf(rules)};
    // Judged last because the budget is a matter of the whole shape, which is complete only after
    // the loop.
    if (auto problem = SwarmMemoryProblem(settings.shape, memoryBudget))
        return SwarmSettingsProblem{SwarmSetting::Particles, *problem};
    return settings;
}

SwarmSettings StoredSwarmSettings(const StoredSwarmSettingTexts& stored, std::uint64_t memoryBudget)
{
    const SwarmSettings defaults;
    SwarmSettings settings;
    for (std::size_t i = 0; i < kSwarmSettingCount; ++i) {
        if (!stored[i])
            continue;
        // Every other text is a default, so a refusal can be laid to this value alone. With "abc"
        // stored for Seed, round 3 fails and the default seed stays, while a usable Inertia is
        // still taken in round 4.
        SwarmSettingTexts texts = TextsOf(defaults);
        texts[i] = *stored[i];
        const auto read = ReadSwarmSettings(texts, memoryBudget);
        if (const auto* value = std::get_if<SwarmSettings>(&read))
            CopySetting(static_cast<SwarmSetting>(i), *value, settings);
    }
    // Each count was tried beside the other's default, so two large ones can pass singly and still
    // be too much together. Both are reset then; space, seed and rules are kept.
    if (SwarmMemoryProblem(settings.shape, memoryBudget)) {
        settings.shape.particles = defaults.shape.particles;
        settings.shape.targets = defaults.shape.targets;
    }
    return settings;
}

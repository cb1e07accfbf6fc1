#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "swarm/SwarmRules.h"
#include "swarm/SwarmShape.h"

// What the program's swarm is made with: its shape and seed and the rules it moves by, as
// the settings dialog shows them and the program's settings keep them. The defaults are the
// program's own swarm.
struct SwarmSettings {
    SwarmShape shape;
    SwarmRules rules;

    bool operator==(const SwarmSettings& other) const;
};

// The values one by one, in the dialog's order, which is also the order they are judged in.
enum class SwarmSetting { Particles, Targets, Space, Seed, Inertia, Cognitive, Social, MaxSpeed };
inline constexpr std::size_t kSwarmSettingCount = 8;

// Each value as text (UTF-8), in that order: how the dialog shows it and the settings keep it.
// No speed limit is the empty text.
using SwarmSettingTexts = std::array<std::string, kSwarmSettingCount>;
SwarmSettingTexts TextsOf(const SwarmSettings& settings);

// The value a user cannot use, and why, in words that call it by its label ("Particles").
struct SwarmSettingsProblem {
    SwarmSetting setting;
    std::string message;
};

// The settings the texts give, or the first value of them that cannot be used: not a number
// (words, an empty field where a number belongs), or one the swarm's checks refuse, or a
// swarm too large for `memoryBudget` bytes (told of its particles). Spaces around a number
// are allowed; an empty speed limit is none.
std::variant<SwarmSettings, SwarmSettingsProblem> ReadSwarmSettings(const SwarmSettingTexts& texts,
                                                                    std::uint64_t memoryBudget);

// Settings kept from an earlier run, each value judged on its own: one that is missing or
// cannot be used (damaged, out of range) gives way to its default, and a shape that together
// is too large for memory to the default counts.
using StoredSwarmSettingTexts = std::array<std::optional<std::string>, kSwarmSettingCount>;
SwarmSettings StoredSwarmSettings(const StoredSwarmSettingTexts& stored, std::uint64_t memoryBudget);

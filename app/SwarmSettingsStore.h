#pragma once

#include <cstdint>

#include "app/SwarmSettings.h"
#include "app/shell/Shell.h"

// The swarm's settings in the program's settings store (the settings file, the registry key):
// section "Swarm", each value as the text the dialog shows.
inline constexpr const char* kSwarmSection = "Swarm";

// What the store keeps, each value judged on its own (StoredSwarmSettings); the defaults
// without a store.
SwarmSettings LoadSwarmSettings(const shell::Profile* profile, std::uint64_t memoryBudget);

// Replaces the section with these settings.
void SaveSwarmSettings(shell::Profile& profile, const SwarmSettings& settings);

#pragma once

#include <cstdint>
#include <string>

// The texts the swarm view writes into its scene.

// A target's weight in whole percent, cut off rather than rounded: 0.567 reads "56".
std::string WeightLabel(float weight);

// The counter in the lower left.
std::string IterationLabel(std::int32_t iteration);

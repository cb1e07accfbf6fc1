#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "swarm/InputValues.h"
#include "swarm/Swarm.h"

// The swarm a front end makes: its particles, targets, cube and seed, with the swarm's own
// defaults, and the one check of what a user asks for.
struct SwarmShape {
    std::int32_t particles = CSwarm::kDefaultParticleCount;
    std::int32_t targets = CSwarm::kDefaultTargetCount;
    float space = CSwarm::kDefaultSpaceSize;
    std::uint32_t seed = CSwarm::kDefaultSeed;
};

// Counts are 32-bit, and a seed is any unsigned 32-bit number.
inline constexpr std::int64_t kMostCount = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t kMostSeed = std::numeric_limits<std::uint32_t>::max();

// The largest edge of a cube in `dimensions` dimensions whose squared diagonal still fits in a
// 32-bit float: beyond it the swarm's squared distances overflow and every cost is infinite.
float LargestSpaceSize(int dimensions);

// A shape as a front end read it; what it was not given keeps the swarm's default.
struct SwarmShapeInput {
    WholeInput particles{CSwarm::kDefaultParticleCount};
    WholeInput targets{CSwarm::kDefaultTargetCount};
    RealInput space{CSwarm::kDefaultSpaceSize};
    WholeInput seed{CSwarm::kDefaultSeed};
};

// What each value is called where the user gives it: "--particles" on the command line.
struct SwarmShapeNames {
    std::string particles = "particles";
    std::string targets = "targets";
    std::string space = "space";
    std::string seed = "seed";
};

// Why no swarm of that shape can be made, or nothing: counts from 1, a seed from 0 to
// 4294967295, a cube's edge finite, above 0 and at most LargestSpaceSize as the float the
// swarm keeps. The values are judged in that order, the first problem told.
std::optional<std::string> SwarmShapeProblem(const SwarmShapeInput& input,
                                             const SwarmShapeNames& names = {});

// The shape of an input that SwarmShapeProblem passed.
SwarmShape ShapeOf(const SwarmShapeInput& input);

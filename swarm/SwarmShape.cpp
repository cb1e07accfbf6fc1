/*
 * Decides whether the counts, cube edge and seed a user gave can make a swarm, and turns them into
 * one shape. SwarmShapeProblem has to come back empty before ShapeOf is called, because ShapeOf
 * narrows the values without looking at them again. The edge is judged after its cast to float,
 * the form the shape carries.
 */
#include "swarm/SwarmShape.h"

#include <cmath>

namespace {

std::optional<std::string> SpaceProblem(const RealInput& input, const std::string& name)
{
    // The swarm keeps the edge as a float: what that float is decides.
    const float size = static_cast<float>(input.value);
    if (!std::isfinite(size))
        return name + " must be a finite number, not " + Written(input);
    // A tiny edge such as 1e-60 is above 0 as written but becomes 0 as a float, and is refused
    // here.
    if (!(size > 0.0f))
        return name + " must be greater than 0, not " + Written(input);
    const float largest = LargestSpaceSize(CSwarm::kDefaultDimensions);
    if (size > largest)
        return name + " " + Written(input) +
               " is too large: the squared diagonal of the cube must fit in a 32-bit float, so "
               "at most " + FloatText(largest);
    return std::nullopt;
}

}  // namespace

float LargestSpaceSize(int dimensions)
{
    // The squared diagonal is the sum of `dimensions` squared edges, each a float.
    const double limit = static_cast<double>(std::numeric_limits<float>::max());
    float size = static_cast<float>(std::sqrt(limit / dimensions));
    // The root was rounded to float and may have landed above the limit, so step down first, then
    // climb below to the last float that fits. Doubles hold a product of two floats exactly.
    while (static_cast<double>(size) * size * dimensions > limit)
        size = std::nextafter(size, 0.0f);
    while (true) {
        const float next = std::nextafter(size, std::numeric_limits<float>::infinity());
        if (static_cast<double>(next) * next * dimensions > limit)
            return size;
        size = next;
    }
}

std::optional<std::string> SwarmShapeProblem(const SwarmShapeInput& input,
                                             const SwarmShapeNames& names)
{
    if (auto problem = WholeNumberProblem(input.particles, names.particles, 1, kMostCount))
        return problem;
    if (auto problem = WholeNumberProblem(input.targets, names.targets, 1, kMostCount))
        return problem;
    if (auto problem = SpaceProblem(input.space, names.space))
        return problem;
    return WholeNumberProblem(input.seed, names.seed, 0, kMostSeed);
}

SwarmShape ShapeOf(const SwarmShapeInput& input)
{
    return {static_cast<std::int32_t>(input.particles.value),
            static_cast<std::int32_t>(input.targets.value), static_cast<float>(input.space.value),
            static_cast<std::uint32_t>(input.seed.value)};
}

#pragma once

#include <limits>
#include <vector>


// Positions, targets and the guide are growable arrays of 32-bit floats with value semantics.
using FloatVector = std::vector<float>;

// Marks a fitness that has not been measured yet.
inline constexpr float kFloatMax = std::numeric_limits<float>::max();

struct Particle {
    FloatVector position;          // current position
    float fitness = kFloatMax;     // cost at the last evaluation; lower is better
    FloatVector bestPosition;      // where the cost was lowest so far
    float bestFitness = kFloatMax; // the cost that belongs to bestPosition
    FloatVector previousPosition;  // before the last move; the view interpolates from here
};


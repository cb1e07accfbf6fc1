#pragma once

#include "swarm/SwarmState.h"

// How spread out a swarm is and how far it moved, over the particles' positions after the
// last move (or the start a Reset made, where every particle has not moved yet).
struct SwarmMeasures {
    // The mean distance of a particle from the particles' centroid.
    float diversity;
    // The mean length of the particles' last moves, from the previous position to the current.
    float speed;
};

// Computed from the state alone, so that a state kept or restored measures the same as the
// swarm it came from; each sum runs in double, in particle order and then coordinate order.
// A swarm without particles measures NaN, as the means of nothing; a non-finite coordinate
// makes the measures non-finite.
SwarmMeasures MeasureSwarm(const SwarmState& state);

#pragma once

#include "swarm/SwarmShape.h"

class ToolCommandLine;

// What the command line calls the swarm's values.
inline const SwarmShapeNames kShapeOptionNames{"--particles", "--targets", "--space", "--seed"};

// --particles, --targets, --space and --seed, with the swarm's own defaults and its one check;
// each value is judged as its option is read, so that the first bad option on the line is
// the one told.
void AddSwarmShapeOptions(ToolCommandLine& commandLine, SwarmShape& shape);

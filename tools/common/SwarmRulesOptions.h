#pragma once

#include <string>

#include "swarm/SwarmRules.h"

class ToolCommandLine;

// What the command line calls the swarm's rules.
inline const SwarmRulesNames kRulesOptionNames{"--inertia", "--cognitive", "--social",
                                               "--max-speed"};

// --inertia, --cognitive, --social and --max-speed, with the swarm's own defaults and its one
// check; each value is judged as its option is read, so that the first bad option on the line
// is the one told.
void AddSwarmRulesOptions(ToolCommandLine& commandLine, SwarmRules& rules);

// The four options' lines of a tool's help, the last one unfinished: each tool ends it with
// what the rules mean for its own output.
std::string SwarmRulesOptionsHelp();

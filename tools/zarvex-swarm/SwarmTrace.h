#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "swarm/StepCosts.h"
#include "tools/zarvex-swarm/SwarmToolOptions.h"

class CSwarm;
class CostHistory;

// A float as C's "%.9g" prints it, which gives back the exact 32-bit value; infinity is "inf".
// Every NaN is "nan": printf would show the sign bit of a NaN, which carries no meaning.
std::string FormatTraceFloat(float value);

inline constexpr const char* kTraceCsvHeader = "iteration,particle,x,y,z,fitness,bestFitness,guide";

// Steps a swarm that has been reset `settings.iterations` times and writes what each Step did.
// When `history` is given, the costs of every Step are added to it.
// Returns false as soon as the stream fails.
bool WriteSwarmTrace(CSwarm& swarm, const TraceSettings& settings, std::ostream& out,
                     CostHistory* history = nullptr);

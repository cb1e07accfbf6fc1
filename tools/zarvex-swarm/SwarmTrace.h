#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "tools/zarvex-swarm/SwarmToolOptions.h"

class CSwarm;

// A float as C's "%.9g" prints it, which gives back the exact 32-bit value; infinity is "inf".
// Every NaN is "nan": printf would show the sign bit of a NaN, which carries no meaning.
std::string FormatTraceFloat(float value);

inline constexpr const char* kTraceCsvHeader = "iteration,particle,x,y,z,fitness,bestFitness,guide";

// Steps a swarm that has been reset `iterations` times and writes what each Step did.
// Returns false as soon as the stream fails.
bool WriteSwarmTrace(CSwarm& swarm, std::int32_t iterations, TraceFormat format, std::ostream& out);

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/OptionValues.h"
#include "tools/common/SwarmRulesOptions.h"
#include "tools/common/SwarmShapeOptions.h"
#include "tools/common/ToolCommand.h"

// The command line of zarvex-swarm, parsed without touching the process: main passes the
// arguments and the memory it may use, and turns the result into output or an exit status.

enum class TraceFormat { Csv, Summary, Jsonl };

// What the trace shows of each Step.
struct TraceSettings {
    std::int32_t iterations = 10;
    TraceFormat format = TraceFormat::Csv;
    bool withParticles = false;  // jsonl only: every particle in every Step's line
    bool withMeasures = false;   // summary and jsonl: the swarm's diversity and speed
};

// The largest side of a cost chart, so that a mistyped size cannot ask for gigabytes.
inline constexpr int kLargestPlotSide = 8192;

struct SwarmToolOptions : SwarmShape, TraceSettings {
    SwarmRules rules;
    std::string plot;  // the chart's file, .png or .svg; empty for none
    PixelSize plotSize{800, 500};
};

struct SwarmToolCommand : ToolCommand {
    SwarmToolOptions options;
};

// Arguments after the program name. Accepts "--name value" and "--name=value"; a later
// occurrence of an option overrides an earlier one. A swarm whose estimated size exceeds
// memoryBudget is refused, and so is a plot whose file could not be written for a reason that
// shows before the run (its extension, a missing folder).
SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget);

std::string SwarmToolHelp();

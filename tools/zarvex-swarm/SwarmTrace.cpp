/*
 * Advances a swarm Step by Step and writes each Step as text in one of three formats.
 * WriteSwarmTrace runs the loop: after a Step it takes the costs, passes them to the optional
 * history, and has one formatter append to a shared string, which then goes out in a single write.
 * The formatters here only append and leave the stream and its errors to the loop.
 */
#include "tools/zarvex-swarm/SwarmTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "swarm/Swarm.h"
#include "tools/zarvex-swarm/CostHistory.h"
#include "tools/zarvex-swarm/SwarmTraceJson.h"

std::string FormatTraceFloat(float value)
{
    if (std::isnan(value))
        return "nan";
    // The longest text has 15 characters, as in -1.17549435e-38, so it fits and length stays
    // within the buffer.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return std::string(text, static_cast<std::size_t>(length));
}

namespace {

void AppendSummaryLine(const StepCosts& costs, const SwarmMeasures* measures, std::string& lines)
{
    lines += std::to_string(costs.iteration);
    lines += ' ';
    lines += std::to_string(costs.guide);
    for (const float cost : {costs.guideCost, costs.meanCost, costs.bestCost}) {
        lines += ' ';
        lines += FormatTraceFloat(cost);
    }
    if (measures) {
        for (const float measure : {measures->diversity, measures->speed}) {
            lines += ' ';
            lines += FormatTraceFloat(measure);
        }
    }
    lines += '\n';
}

// The step and guide texts are the same in every row, so they are converted once. A swarm without
// particles adds no rows.
void AppendCsvRows(const CSwarm& swarm, std::size_t guide, std::string& lines)
{
    const std::string step = std::to_string(swarm.m_iteration);
    const std::string guideText = std::to_string(guide);
    for (std::size_t i = 0; i < swarm.m_particles.size(); ++i) {
        const Particle& p = swarm.m_particles[i];
        lines += step;
        lines += ',';
        lines += std::to_string(i);
        // The trace shows three coordinates, the ones the view draws.
        for (std::size_t d = 0; d < 3; ++d) {
            lines += ',';
            // A missing coordinate leaves its field empty, so the columns still match the header:
            // position {1.5, 2} gives "1.5,2,".
            lines += d < p.position.size() ? FormatTraceFloat(p.position[d]) : "";
        }
        lines += ',';
        lines += FormatTraceFloat(p.fitness);
        lines += ',';
        lines += FormatTraceFloat(p.bestFitness);
        lines += ',';
        lines += guideText;
        lines += '\n';
    }
}

}  // namespace

bool WriteSwarmTrace(CSwarm& swarm, const TraceSettings& settings, std::ostream& out,
                     CostHistory* history)
{
    JsonStepWriter json(settings.withParticles, settings.withMeasures);
    std::string lines;
    if (settings.format == TraceFormat::Csv)
        lines = std::string(kTraceCsvHeader) + '\n';
    else if (settings.format == TraceFormat::Jsonl)
        AppendJsonRunLine(swarm, settings.iterations, settings.withMeasures, lines);
    out.write(lines.data(), static_cast<std::streamsize>(lines.size()));

    // Testing the stream here means a failed header write takes no Step, and a failed row write
    // stops the run before the next one.
    for (std::int32_t n = 0; n < settings.iterations && out; ++n) {
        swarm.Step();
        const StepCosts costs = MeasureStepCosts(swarm);
        // Measured once for the trace and the chart alike.
        std::optional<SwarmMeasures> measures;
        if (settings.withMeasures)
            measures = swarm.Measures();
        // Null when measures were not asked for; otherwise it points into this pass's local, so it
        // must not be kept.
        const SwarmMeasures* measured = measures ? &*measures : nullptr;
        if (history)
            history->Add(costs, measured);
        // Without this, each write would repeat the header and all earlier Steps.
        lines.clear();
        switch (settings.format) {
        case TraceFormat::Csv: AppendCsvRows(swarm, costs.guide, lines); break;
        case TraceFormat::Summary: AppendSummaryLine(costs, measured, lines); break;
        case TraceFormat::Jsonl: json.Append(swarm, costs, measured, lines); break;
        }
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    // Buffered output may fail only when flushed, so the result is read afterwards.
    out.flush();
    return static_cast<bool>(out);
}

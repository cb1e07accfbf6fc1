#include "tools/zarvex-swarm/SwarmTrace.h"

#include <cmath>
#include <cstdio>

#include "swarm/Swarm.h"

std::string FormatTraceFloat(float value)
{
    if (std::isnan(value))
        return "nan";
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return std::string(text, static_cast<std::size_t>(length));
}

namespace {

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

bool WriteSwarmTrace(CSwarm& swarm, std::int32_t iterations, TraceFormat format, std::ostream& out)
{
    if (format == TraceFormat::Csv)
        out << kTraceCsvHeader << '\n';
    std::string lines;
    for (std::int32_t n = 0; n < iterations && out; ++n) {
        swarm.Step();
        // Moving leaves every fitness as it was measured, so the lowest one still names
        // the particle this Step followed.
        const std::size_t guide = swarm.ChooseGuide();
        lines.clear();
        if (format == TraceFormat::Csv)
            AppendCsvRows(swarm, guide, lines);
        else
            lines = std::to_string(swarm.m_iteration) + ' ' + std::to_string(guide) + '\n';
        out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    }
    out.flush();
    return static_cast<bool>(out);
}

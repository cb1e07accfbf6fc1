// zarvex-swarm: runs the swarm model without a window, prints a trace of its Steps and, when
// asked, draws its cost history.

#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swarm/Swarm.h"
#include "tools/common/ExitStatus.h"
#include "base/ProcessSetup.h"
#include "tools/zarvex-swarm/CostChartOption.h"
#include "tools/zarvex-swarm/CostHistory.h"
#include "tools/zarvex-swarm/SwarmToolOptions.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

int WriteFailed()
{
    std::cerr << "zarvex-swarm: could not write to standard output\n";
    return kExitFailed;
}

int NotEnoughMemory(const SwarmToolOptions& options, const char* what)
{
    std::cerr << "zarvex-swarm: not enough memory for " << what << " of " << options.particles
              << " particles and " << options.targets << " targets\n";
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepStandardDescriptorsTaken();
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const SwarmToolCommand command = ParseSwarmToolArguments(args, MemoryBudget());
    if (const std::optional<int> status = AnswerWithoutRun(command, "zarvex-swarm", SwarmToolHelp))
        return *status;

    std::ios::sync_with_stdio(false);
    const SwarmToolOptions& options = command.options;
    // A chart that could never be written fails now, not after the run and its trace.
    if (std::string error; !options.plot.empty() && !CheckCostChartFile(options.plot, error)) {
        std::cerr << "zarvex-swarm: " << error << '\n';
        return kExitFailed;
    }
    // The estimate let the counts through, but the memory may not be there after all.
    std::optional<CSwarm> swarm;
    try {
        swarm.emplace(options.particles, CSwarm::kDefaultDimensions, options.targets, options.space,
                      options.seed, options.rules);
        swarm->Reset();
    } catch (const std::bad_alloc&) {
        return NotEnoughMemory(options, "a swarm");
    }

    CostHistory history(options.iterations, options.withMeasures);
    try {
        if (!WriteSwarmTrace(*swarm, options, std::cout, options.plot.empty() ? nullptr : &history))
            return WriteFailed();
    } catch (const std::bad_alloc&) {
        std::cout.flush();
        return NotEnoughMemory(options, options.format == TraceFormat::Jsonl && options.withParticles
                                            ? "the JSON lines"
                                            : "the Steps");
    }
    if (!options.plot.empty())
        return WriteCostChart(argc > 0 ? argv[0] : nullptr, history, options);
    return 0;
}

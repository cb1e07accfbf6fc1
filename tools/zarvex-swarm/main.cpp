// zarvex-swarm: runs the swarm model without a window, prints a trace of its Steps and, when
// asked, draws its cost history.

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "swarm/Swarm.h"
#include "tools/common/ExitStatus.h"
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

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const SwarmToolCommand command = ParseSwarmToolArguments(args, PhysicalMemory());
    switch (command.action) {
    case SwarmToolCommand::Action::Fail:
        std::cerr << command.error << '\n';
        return kExitBadArguments;
    case SwarmToolCommand::Action::ShowHelp:
        std::cout << SwarmToolHelp() << std::flush;
        return std::cout ? 0 : WriteFailed();
    case SwarmToolCommand::Action::ShowVersion:
        std::cout << command.version << std::flush;
        return std::cout ? 0 : WriteFailed();
    case SwarmToolCommand::Action::Run:
        break;
    }

    std::ios::sync_with_stdio(false);
    const SwarmToolOptions& options = command.options;
    // A chart that could never be written fails now, not after the run and its trace.
    if (std::string error; !options.plot.empty() && !CheckCostChartFile(options.plot, error)) {
        std::cerr << "zarvex-swarm: " << error << '\n';
        return kExitFailed;
    }
    CSwarm swarm(options.particles, CSwarm::kDefaultDimensions, options.targets, options.space);
    try {
        swarm.Reset();
    } catch (const std::bad_alloc&) {
        // The estimate let the counts through, but the memory is not there after all;
        // nothing has been written yet.
        std::cerr << "zarvex-swarm: not enough memory for " << options.particles
                  << " particles and " << options.targets << " targets\n";
        return kExitBadArguments;
    }

    CostHistory history(options.iterations);
    if (!WriteSwarmTrace(swarm, options, std::cout, options.plot.empty() ? nullptr : &history))
        return WriteFailed();
    if (!options.plot.empty())
        return WriteCostChart(argc > 0 ? argv[0] : nullptr, history, options);
    return 0;
}

// zarvex-swarm: runs the swarm model without a window, prints a trace of its Steps and, when
// asked, draws its cost history.

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

#include "swarm/Swarm.h"
#include "tools/common/ExitStatus.h"
#include "tools/common/OutputFile.h"
#include "tools/zarvex-swarm/CostChart.h"
#include "tools/zarvex-swarm/CostHistory.h"
#include "tools/zarvex-swarm/SwarmToolOptions.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace {

int WriteFailed()
{
    std::cerr << "zarvex-swarm: could not write to standard output\n";
    return kExitFailed;
}

int WriteCostChart(char* program, const CostHistory& history,
                   const SwarmToolOptions& options)
{
    // Qt starts only here, for the chart, and on its offscreen platform: the tool needs no
    // display, and a run without a chart never starts Qt at all.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes on its surroundings (no runtime folder, say) are not the tool's to print: its
    // errors are one line each, and a chart that cannot be drawn or written shows in the result.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "zarvex-swarm: " << OneLine(message.toStdString()) << '\n';
    });
    static char fallbackName[] = "zarvex-swarm";
    int qtArgc = 1;
    char* qtArgv[] = {program ? program : fallbackName, nullptr};
    QApplication application(qtArgc, qtArgv);
    const std::string error = SaveCostChart(
        history, CostChartTitle(options, options.iterations), options.plotSize, options.plot);
    if (error.empty())
        return 0;
    std::cerr << "zarvex-swarm: " << OneLine(error) << '\n';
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
    if (std::string error; !options.plot.empty() && !OutputFile::Check(options.plot, error)) {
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

// The chart after the run, drawn with Qt Charts on Qt's offscreen platform.
#include <iostream>

#include <QApplication>

#include "tools/common/ExitStatus.h"
#include "tools/common/OptionValues.h"
#include "base/ProcessSetup.h"
#include "tools/zarvex-swarm/CostChart.h"
#include "tools/zarvex-swarm/CostChartOption.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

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
            LibraryChatterMuted::Say("zarvex-swarm: " + OneLine(message.toStdString()));
    });
    static char fallbackName[] = "zarvex-swarm";
    int qtArgc = 1;
    char* qtArgv[] = {program ? program : fallbackName, nullptr};
    std::string error;
    {
        // Fontconfig's notes on a missing configuration, say, are not the tool's either.
        const LibraryChatterMuted muted;
        QApplication application(qtArgc, qtArgv);
        error = SaveCostChart(history,
                              CostChartTitle(options, options.iterations, history.WithDiversity()),
                              options.plotSize, options.plot);
    }
    if (error.empty())
        return 0;
    std::cerr << "zarvex-swarm: " << OneLine(error) << '\n';
    return kExitFailed;
}

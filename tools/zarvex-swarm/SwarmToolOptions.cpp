#include "tools/zarvex-swarm/SwarmToolOptions.h"

#include "tools/common/OptionValues.h"
#include "tools/common/ToolCommandLine.h"

SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget)
{
    SwarmToolCommand command;
    SwarmToolOptions& options = command.options;
    ToolCommandLine commandLine("zarvex-swarm");
    commandLine.addOption("--iterations", [&options](const std::string& text) {
        options.iterations = ParseCount("--iterations", text);
    });
    commandLine.addOption("--format", [&options](const std::string& text) {
        if (text == "csv")
            options.format = TraceFormat::Csv;
        else if (text == "summary")
            options.format = TraceFormat::Summary;
        else
            throw OptionValueError("--format must be csv or summary, not '" + text + "'");
    });
    AddSwarmShapeOptions(commandLine, options);

    const ToolCommandLine::Outcome outcome = commandLine.parse(args);
    if (outcome == ToolCommandLine::Outcome::Fail) {
        command.action = SwarmToolCommand::Action::Fail;
        command.error = commandLine.error();
    } else if (const auto problem = SwarmShapeProblem(options, memoryBudget)) {
        command.action = SwarmToolCommand::Action::Fail;
        command.error = commandLine.failure(*problem);
    } else if (outcome == ToolCommandLine::Outcome::Help) {
        command.action = SwarmToolCommand::Action::ShowHelp;
    }
    return command;
}

std::string SwarmToolHelp()
{
    return "Usage: zarvex-swarm [options]\n"
           "Runs the Zarvex particle swarm without a window and prints what it does.\n"
           "The swarm is reset once from the program's fixed random start, then stepped.\n"
           "\n"
           "Options (each also accepted as --option=value):\n"
           "  --iterations N       number of Steps to run (default 10)\n"
           "  --format csv|summary csv (default): a header, then after each Step one row per\n"
           "                       particle: iteration,particle,x,y,z,fitness,bestFitness,guide\n"
           "                       (the position after the move, the fitness measured before it,\n"
           "                       the index of the particle chosen as guide in that Step);\n"
           "                       summary: one line per Step: iteration guide\n"
           "  --particles P        number of particles (default 200)\n"
           "  --targets T          number of targets (default 30)\n"
           "  --space S            edge length of the search cube, a finite number above 0\n"
           "                       whose cube's squared diagonal fits in a 32-bit float\n"
           "                       (at most about 1.065e19; default 2)\n"
           "  --help               show this help and exit\n"
           "\n"
           "Iterations and particles are counted from 1 and 0. Numbers are printed with 9\n"
           "significant digits, enough to give back the exact 32-bit float.\n"
           "Exit status: 0 on success, 2 for bad arguments, 1 if the output cannot be written.\n";
}

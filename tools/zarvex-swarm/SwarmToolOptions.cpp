#include "tools/zarvex-swarm/SwarmToolOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "swarm/Swarm.h"

SwarmToolOptions::SwarmToolOptions()
    : particles(CSwarm::kDefaultParticleCount),
      targets(CSwarm::kDefaultTargetCount),
      space(CSwarm::kDefaultSpaceSize)
{
}

std::uint64_t EstimateSwarmBytes(std::uint64_t particles, std::uint64_t targets)
{
    // Each particle holds three small heap arrays and each target one; an allocator's
    // bookkeeping and rounding cost about 32 bytes per array on top of the floats.
    constexpr std::uint64_t kPerArray = 32;
    constexpr std::uint64_t dims = CSwarm::kDefaultDimensions;
    constexpr std::uint64_t perParticle = sizeof(Particle) + 3 * (kPerArray + dims * sizeof(float));
    constexpr std::uint64_t perTarget = sizeof(FloatVector) + kPerArray + (dims + 1) * sizeof(float);
    // Counts come in as 32-bit values, so neither product can overflow 64 bits.
    return particles * perParticle + targets * perTarget;
}

namespace {

SwarmToolCommand Failure(std::string message)
{
    SwarmToolCommand command;
    command.action = SwarmToolCommand::Action::Fail;
    command.error = "zarvex-swarm: " + std::move(message);
    return command;
}

// A whole number from 1 to the largest 32-bit count; nullopt with `why` set otherwise.
std::optional<std::int32_t> ParseCount(std::string_view name, std::string_view text,
                                       std::string& why)
{
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    const bool tooLarge = ec == std::errc::result_out_of_range;
    if (text.empty() || (ec != std::errc() && !tooLarge) || stop != end) {
        why = std::string(name) + " needs a whole number, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    if (!tooLarge && value <= 0) {
        why = std::string(name) + " must be at least 1, not " + std::string(text);
        return std::nullopt;
    }
    if (tooLarge || value > std::numeric_limits<std::int32_t>::max()) {
        why = std::string(name) + " " + std::string(text) + " is too large (at most " +
              std::to_string(std::numeric_limits<std::int32_t>::max()) + ")";
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// A finite number above 0 that stays so as a 32-bit float, which is how the swarm keeps it.
std::optional<float> ParseSpace(std::string_view name, std::string_view text, std::string& why)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) {
        // from_chars reports a number beyond double's range as out of range: too large or
        // too small to be a size either way.
        if (ec == std::errc::result_out_of_range && stop == end)
            why = std::string(name) + " " + std::string(text) + " is out of range";
        else
            why = std::string(name) + " needs a number, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    const float size = static_cast<float>(value);
    if (!std::isfinite(size)) {
        why = std::string(name) + " must be a finite number, not " + std::string(text);
        return std::nullopt;
    }
    if (!(size > 0.0f)) {
        why = std::string(name) + " must be greater than 0, not " + std::string(text);
        return std::nullopt;
    }
    return size;
}

}  // namespace

SwarmToolCommand ParseSwarmToolArguments(const std::vector<std::string_view>& args,
                                         std::uint64_t memoryBudget)
{
    SwarmToolCommand command;
    bool help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        if (arg.substr(0, 2) != "--")
            return Failure("unexpected argument '" + std::string(arg) + "' (see --help)");

        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        if (name != "--iterations" && name != "--format" && name != "--particles" &&
            name != "--targets" && name != "--space")
            return Failure("unknown option '" + std::string(name) + "' (see --help)");

        std::string_view value;
        if (equals != std::string_view::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return Failure(std::string(name) + " needs a value");
        }

        std::string why;
        if (name == "--format") {
            if (value == "csv")
                command.options.format = TraceFormat::Csv;
            else if (value == "summary")
                command.options.format = TraceFormat::Summary;
            else
                return Failure("--format must be csv or summary, not '" + std::string(value) + "'");
        } else if (name == "--space") {
            const auto space = ParseSpace(name, value, why);
            if (!space)
                return Failure(why);
            command.options.space = *space;
        } else {
            const auto count = ParseCount(name, value, why);
            if (!count)
                return Failure(why);
            if (name == "--iterations")
                command.options.iterations = *count;
            else if (name == "--particles")
                command.options.particles = *count;
            else
                command.options.targets = *count;
        }
    }

    const std::uint64_t needed = EstimateSwarmBytes(
        static_cast<std::uint64_t>(command.options.particles),
        static_cast<std::uint64_t>(command.options.targets));
    if (needed > memoryBudget) {
        return Failure(std::to_string(command.options.particles) + " particles and " +
                       std::to_string(command.options.targets) + " targets need about " +
                       std::to_string(needed >> 20) + " MiB, more than the " +
                       std::to_string(memoryBudget >> 20) + " MiB of memory available");
    }
    if (help)
        command.action = SwarmToolCommand::Action::ShowHelp;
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
           "                       (default 2)\n"
           "  --help               show this help and exit\n"
           "\n"
           "Iterations and particles are counted from 1 and 0. Numbers are printed with 9\n"
           "significant digits, enough to give back the exact 32-bit float.\n"
           "Exit status: 0 on success, 2 for bad arguments, 1 if the output cannot be written.\n";
}

// Films for Python: the command line zarvex-render would be given, parsed by its own parser
// and made by its own film job, with Python's Ctrl+C, a progress callback and the error as an
// exception instead of a line on standard error. A kill (SIGTERM, SIGHUP: what a notebook's
// kernel gets when it is restarted) stops the film as it stops zarvex-render, cleaning up,
// and then ends the process as the signal would have.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "python/Bindings.h"
#include "python/GlAccess.h"
#include "render/FrameSource.h"
#include "render/Interrupt.h"
#include "render/RenderJobs.h"
#include "render/RenderOptions.h"
#include "base/ProcessSetup.h"

namespace py = pybind11;

namespace {

// A million frames (4975 iterations) take hours to draw at any size; a longer film is a slip
// of the keyboard, and the call would block until it was done.
constexpr std::int64_t kMostFilmFrames = 1'000'000;

// "zarvex-render: --fps must be greater than 0, not 0" as Python says it: "fps must be ...".
std::string PythonWords(std::string line)
{
    constexpr std::string_view kTool = "zarvex-render: ";
    if (line.rfind(kTool, 0) == 0)
        line.erase(0, kTool.size());
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at))
        line.erase(at, 2);
    return line;
}

void Film(const std::vector<std::string>& arguments, const py::object& progress)
{
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const RenderCommand command = ParseRenderArguments(args, MemoryBudget());
    if (command.action != RenderCommand::Action::Run || !command.options.isFilm())
        throw py::value_error(PythonWords(command.error));
    const RenderOptions& options = command.options;
    if (options.frameCount() > kMostFilmFrames)
        throw py::value_error(
            "a film of " + std::to_string(options.iterations) + " iterations has " +
            std::to_string(options.frameCount()) + " frames, more than the " +
            std::to_string(kMostFilmFrames) + " (" + std::to_string(kMostFilmFrames / kTicksPerIteration) +
            " iterations) a film may have: a longer one would take many hours to make");

    // The film is drawn on the GL thread; this one looks for Ctrl+C meanwhile.
    std::optional<std::string> failure;
    std::atomic<bool> stopAsked{false};
    bool interrupted = false, signalled = false;
    std::optional<py::error_already_set> raised;
    JobHooks hooks;
    hooks.stop = [&] {
        if (Interruption() != 0 || stopAsked)
            interrupted = true;
        return interrupted;
    };
    hooks.fail = [&](const std::string& reason) { failure = reason; };
    if (!progress.is_none()) {
        hooks.progress = [&](std::int64_t done, std::int64_t total) {
            py::gil_scoped_acquire held;
            try {
                progress(done, total);
            } catch (py::error_already_set& e) {
                // The film is abandoned like an interrupted one, and the error raised after.
                raised.emplace(std::move(e));
                stopAsked = true;
            }
        };
    }
    std::string tooLarge;
    OnGlThread(
        [&] {
            int largest = 0;
            {
                const LibraryChatterMuted muted;
                largest = LargestFrameSide();
            }
            tooLarge = FrameSizeProblem(options, largest);
            if (!tooLarge.empty())
                return;
            const TerminationsCaught terminations;
            RenderFilm(options, hooks);
            if (Interruption() != 0)
                EndByInterruption();
        },
        [&] {
            // Once Ctrl+C has raised, its KeyboardInterrupt waits here until the film has
            // cleaned up.
            if (!signalled && PyErr_CheckSignals() != 0) {
                signalled = true;
                stopAsked = true;
            }
        });
    if (!tooLarge.empty())
        throw py::value_error(PythonWords(tooLarge));
    if (signalled)
        throw py::error_already_set();
    if (raised)
        throw std::move(*raised);
    if (interrupted)
        throw std::runtime_error("the film was stopped");
    if (failure)
        throw std::runtime_error(*failure);
}

}  // namespace

void BindFilm(py::module_& module)
{
    module.def("_film", &Film, py::arg("arguments"), py::arg("progress"));
}

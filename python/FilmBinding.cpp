// Films for Python: the command line zarvex-render would be given, parsed by its own parser
// and made by its own film job, with Python's Ctrl+C, a progress callback and the error as an
// exception instead of a line on standard error.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "python/Bindings.h"
#include "render/FrameSource.h"
#include "render/RenderJobs.h"
#include "render/RenderOptions.h"
#include "tools/common/ProcessSetup.h"

namespace py = pybind11;

namespace {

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
    int largest = 0;
    {
        const LibraryChatterMuted muted;
        largest = LargestFrameSide();
    }
    if (const std::string problem = FrameSizeProblem(options, largest); !problem.empty())
        throw py::value_error(PythonWords(problem));

    std::optional<std::string> failure;
    bool interrupted = false;
    std::optional<py::error_already_set> raised;
    JobHooks hooks;
    hooks.stop = [&] {
        if (!interrupted) {
            py::gil_scoped_acquire held;
            interrupted = PyErr_CheckSignals() != 0;
        }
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
                interrupted = true;
            }
        };
    }
    {
        py::gil_scoped_release released;
        RenderFilm(options, hooks);
    }
    if (raised)
        throw std::move(*raised);
    if (interrupted)
        throw py::error_already_set();
    if (failure)
        throw std::runtime_error(*failure);
}

}  // namespace

void BindFilm(py::module_& module)
{
    module.def("_film", &Film, py::arg("arguments"), py::arg("progress"));
}

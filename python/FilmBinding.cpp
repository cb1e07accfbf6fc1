// Films for Python: the keyword arguments turned into a RenderRequest and made by render/'s
// own film job, with Python's Ctrl+C, a progress callback and the error as an exception
// instead of a line on standard error. A kill (SIGTERM, SIGHUP: what a notebook's kernel gets
// when it is restarted) stops the film as it stops zarvex-render, cleaning up, and then ends
// the process as the signal would have.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <optional>
#include <string>

#include "base/ProcessSetup.h"
#include "python/Bindings.h"
#include "python/GlAccess.h"
#include "render/Interrupt.h"
#include "render/RenderJobs.h"
#include "swarm/SwarmTrail.h"

namespace py = pybind11;

namespace {

// A million frames (4975 iterations) take hours to draw at any size; a longer film is a slip
// of the keyboard, and the call would block until it was done.
constexpr std::int64_t kMostFilmFrames = 1'000'000;

// The film job's questions answered from Python: Ctrl+C (seen by the waiting thread) or an
// error of the progress callback stops it, and its failure is kept to be raised.
class FilmHooks final : public RenderHooks {
public:
    explicit FilmHooks(const py::object& progress) : m_progress(progress) {}

    bool stopped() override
    {
        if (Interruption() != 0 || stopAsked)
            interrupted = true;
        return interrupted;
    }
    void started(std::int64_t total, RenderWork) override { m_total = total; }
    void advanced(std::int64_t done) override
    {
        if (m_progress.is_none())
            return;
        py::gil_scoped_acquire held;
        try {
            m_progress(done, m_total);
        } catch (py::error_already_set& e) {
            // The film is abandoned like an interrupted one, and the error raised after.
            raised.emplace(std::move(e));
            stopAsked = true;
        }
    }
    void failed(const std::string& reason) override { failure = reason; }

    std::atomic<bool> stopAsked{false};
    bool interrupted = false;
    std::optional<std::string> failure;
    std::optional<py::error_already_set> raised;

private:
    const py::object& m_progress;
    std::int64_t m_total = 0;
};

void Film(const std::string& path, const py::int_& iterations, double fps, const py::int_& width,
          const py::int_& height, bool turning, const py::int_& seed, const py::int_& particles,
          const py::int_& targets, double space, double inertia, double cognitive, double social,
          const std::optional<double>& maxSpeed, const py::int_& trails, const py::object& progress)
{
    RenderRequest request;
    request.output = path;
    const std::optional<OutputKind> kind = OutputKindOf(path);
    if (!kind || *kind == OutputKind::Still)
        Raise(PyExc_ValueError, "path must end in .mp4, .webm or .gif");
    request.kind = *kind;
    const WholeInput length = WholeOf(iterations);
    RaiseIfProblem(WholeNumberProblem(length, "iterations", 1, kMostCount));
    request.iterations = static_cast<std::int32_t>(length.value);
    request.fps = RealInput(fps);
    RaiseIfProblem(FilmRateProblem(*request.fps, "fps"));
    // A side beyond any int is judged against GL's limit, once GL is there.
    const PixelSizeInput size{WholeOf(width), WholeOf(height)};
    RaiseIfProblem(TakeFrameSize(request, size, "size"));
    const SwarmShapeInput shape{WholeOf(particles), WholeOf(targets), RealInput(space), WholeOf(seed)};
    RaiseIfProblem(SwarmShapeProblem(shape));
    request.shape = ShapeOf(shape);
    request.rules = CheckedRules(inertia, cognitive, social, maxSpeed);
    request.rotate = turning;
    const WholeInput moves = WholeOf(trails);
    RaiseIfProblem(TrailMovesProblem(moves, "trails"));
    request.trails = static_cast<int>(moves.value);
    RaiseIfProblem(RenderRequestProblem(request, RenderNames{}, MemoryBudget()));
    if (request.frameCount() > kMostFilmFrames)
        Raise(PyExc_ValueError,
              "a film of " + std::to_string(request.iterations) + " iterations has " +
                  std::to_string(request.frameCount()) + " frames, more than the " +
                  std::to_string(kMostFilmFrames) + " (" +
                  std::to_string(kMostFilmFrames / kTicksPerIteration) +
                  " iterations) a film may have: a longer one would take many hours to make");

    // The film is drawn on the GL thread; this one looks for Ctrl+C meanwhile.
    FilmHooks hooks(progress);
    bool signalled = false;
    std::optional<std::string> tooLarge;
    OnGlThread(
        [&] {
            tooLarge = DrawableFrameSizeProblem(size, "size");
            if (tooLarge)
                return;
            const TerminationsCaught terminations;
            RenderFilm(request, hooks);
            if (Interruption() != 0)
                EndByInterruption();
        },
        [&] {
            // Once Ctrl+C has raised, its KeyboardInterrupt waits here until the film has
            // cleaned up.
            if (!signalled && PyErr_CheckSignals() != 0) {
                signalled = true;
                hooks.stopAsked = true;
            }
        });
    RaiseIfProblem(tooLarge);
    if (signalled)
        throw py::error_already_set();
    if (hooks.raised)
        throw std::move(*hooks.raised);
    if (hooks.interrupted)
        throw std::runtime_error("the film was stopped");
    if (hooks.failure)
        throw std::runtime_error(*hooks.failure);
}

}  // namespace

void BindFilm(py::module_& module)
{
    // A film's defaults, for the signature of the module's Python part.
    module.attr("DEFAULT_FILM_ITERATIONS") = kDefaultFilmIterations;
    module.attr("WINDOW_FPS") = kWindowFps;
    module.def("_film", &Film, py::arg("path"), py::arg("iterations"), py::arg("fps"),
               py::arg("width"), py::arg("height"), py::arg("turning"), py::arg("seed"),
               py::arg("particles"), py::arg("targets"), py::arg("space"), py::arg("inertia"),
               py::arg("cognitive"), py::arg("social"), py::arg("max_speed"), py::arg("trails"), py::arg("progress"));
}

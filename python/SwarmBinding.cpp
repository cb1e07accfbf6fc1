// The swarm as Python sees it: the model's state mirrored into arrays that numpy reads in
// place, its steps and runs, and the program's view of it as a frame.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "python/Bindings.h"
#include "render/FrameSource.h"
#include "render/PngFile.h"
#include "render/RenderOptions.h"
#include "swarm/Swarm.h"
#include "tools/common/OptionValues.h"
#include "tools/common/ProcessSetup.h"
#include "tools/common/SwarmShapeOptions.h"
#include "tools/zarvex-swarm/SwarmTrace.h"

namespace py = pybind11;

namespace {

// The particles keep their coordinates in arrays of their own; numpy wants one block. The
// blocks are sized once, so the views handed out stay where they are for the swarm's life,
// and they are brought up to date after every reset and step.
class SwarmObject {
public:
    SwarmObject(const SwarmShape& shape)
        : swarm(shape.particles, CSwarm::kDefaultDimensions, shape.targets, shape.space, shape.seed),
          m_shape(shape)
    {
        const auto n = static_cast<std::size_t>(shape.particles);
        const auto t = static_cast<std::size_t>(shape.targets);
        targets.resize(t * 3);
        weights.resize(t);
        positions.resize(n * 3);
        previous.resize(n * 3);
        best.resize(n * 3);
        costs.resize(n);
        bestCosts.resize(n);
        swarm.Reset();
        Mirror();
    }

    void Mirror()
    {
        for (std::size_t i = 0; i < swarm.m_targets.size(); ++i) {
            const FloatVector& target = swarm.m_targets[i];
            std::copy(target.begin(), target.begin() + 3, targets.begin() + i * 3);
            weights[i] = target.back();
        }
        for (std::size_t i = 0; i < swarm.m_particles.size(); ++i) {
            const Particle& p = swarm.m_particles[i];
            std::copy(p.position.begin(), p.position.end(), positions.begin() + i * 3);
            std::copy(p.previousPosition.begin(), p.previousPosition.end(), previous.begin() + i * 3);
            std::copy(p.bestPosition.begin(), p.bestPosition.end(), best.begin() + i * 3);
            costs[i] = p.fitness;
            bestCosts[i] = p.bestFitness;
        }
    }

    // Runs no two things at once: a run without callback computes with the GIL released.
    void CheckIdle() const
    {
        if (busy)
            throw std::runtime_error("the swarm is running in another thread");
    }

    // A source of frames of that size, kept for the next frame; a first frame (tick 0 of
    // iteration 0) needs a source that has drawn nothing yet.
    FrameSource& Frames(int width, int height, bool turning, bool first)
    {
        if (!m_frames || m_frameWidth != width || m_frameHeight != height || m_turning != turning ||
            (first && m_frames->drawnAny())) {
            m_frames.reset();
            m_frames = std::make_unique<FrameSource>(width, height, m_shape, turning);
            m_frameWidth = width;
            m_frameHeight = height;
            m_turning = turning;
        }
        return *m_frames;
    }

    CSwarm swarm;
    std::vector<float> targets, weights, positions, previous, best, costs, bestCosts;
    std::atomic<bool> busy{false};

private:
    SwarmShape m_shape;
    std::unique_ptr<FrameSource> m_frames;
    int m_frameWidth = 0, m_frameHeight = 0;
    bool m_turning = false;
};

std::string Text(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void Raise(PyObject* type, const std::string& message)
{
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

SwarmShape CheckedShape(std::int64_t particles, std::int64_t targets, double space,
                        std::int64_t seed)
{
    SwarmShape shape;
    CheckedValue([&] {
        shape.particles = ParseCount("particles", std::to_string(particles));
        shape.targets = ParseCount("targets", std::to_string(targets));
        shape.space = ParseSpace("space", Text(space), CSwarm::kDefaultDimensions);
        shape.seed = ParseSeed("seed", std::to_string(seed));
        return 0;
    });
    if (const auto problem = SwarmShapeProblem(shape, MemoryBudget()))
        Raise(PyExc_MemoryError, *problem);
    return shape;
}

// A read-only array over one of the swarm's blocks; it holds the swarm alive while it lives.
py::array View(const py::object& owner, std::vector<float>& block, std::vector<py::ssize_t> shape)
{
    py::array view(py::dtype::of<float>(), shape, block.data(), owner);
    view.attr("flags").attr("writeable") = false;
    return view;
}

// The getter of one block's view: a row per particle or per target, of `columns` (none: a
// flat array).
auto Viewer(std::vector<float> SwarmObject::*block, bool perParticle, py::ssize_t columns)
{
    return [=](const py::object& self) {
        SwarmObject& s = self.cast<SwarmObject&>();
        std::vector<py::ssize_t> shape{perParticle ? s.swarm.m_particleCount : s.swarm.m_targetCount};
        if (columns > 0)
            shape.push_back(columns);
        return View(self, s.*block, shape);
    };
}

py::tuple Summary(const StepCosts& costs)
{
    return py::make_tuple(costs.iteration, costs.guide, costs.guideCost, costs.meanCost,
                          costs.bestCost);
}

// The frame as numpy wants an image: rows from the top, three bytes a pixel.
py::array_t<std::uint8_t> ImageOf(const platform::headless::Frame& frame)
{
    py::array_t<std::uint8_t> image({frame.height, frame.width, 3});
    auto out = image.mutable_unchecked<3>();
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.rgba.data() + static_cast<std::size_t>(frame.height - 1 - y) * frame.width * 4;
        for (int x = 0; x < frame.width; ++x)
            for (int c = 0; c < 3; ++c)
                out(y, x, c) = row[x * 4 + c];
    }
    return image;
}

const platform::headless::Frame& DrawFrame(SwarmObject& self, int width, int height,
                                           std::int64_t tick, bool turning)
{
    self.CheckIdle();
    if (tick < 0 || tick >= kTicksPerIteration)
        throw py::value_error("tick must be from 0 to 200, not " + std::to_string(tick));
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    int largest = 0;
    {
        const LibraryChatterMuted muted;
        largest = LargestFrameSide();
    }
    if (largest > 0)
        CheckedValue([&] { return ParsePixelSize("size", size, largest); });
    else
        CheckedValue([&] { return ParsePixelSize("size", size, std::numeric_limits<int>::max()); });
    FrameSource& source = self.Frames(width, height, turning, self.swarm.m_iteration == 0 && tick == 0);
    if (!source.drawSwarm(self.swarm, tick))
        throw std::runtime_error(source.problem());
    static thread_local platform::headless::Frame frame;
    frame = source.frame();
    return frame;
}

py::dict Run(const py::object& owner, std::int64_t iterations, bool withPositions,
             const py::object& callback)
{
    SwarmObject& self = owner.cast<SwarmObject&>();
    self.CheckIdle();
    const std::int32_t steps = CheckedValue([&] { return ParseIndex("iterations", std::to_string(iterations)); });
    const auto n = static_cast<std::uint64_t>(self.swarm.m_particleCount);
    const std::uint64_t perStep = 4 + 8 + 3 * 4 + (withPositions ? n * (3 * 4 + 4) : 0);
    const std::uint64_t needed = perStep * static_cast<std::uint64_t>(steps);
    if (needed > MemoryBudget())
        Raise(PyExc_MemoryError, "a history of " + std::to_string(steps) + " steps" +
                                     (withPositions ? " with the positions of " + std::to_string(n) + " particles" : "") +
                                     " needs about " + std::to_string(needed >> 20) + " MiB, more than the " +
                                     std::to_string(MemoryBudget() >> 20) + " MiB of memory available");

    py::array_t<std::int32_t> iteration(steps);
    py::array_t<std::int64_t> guide(steps);
    py::array_t<float> guideCost(steps), meanCost(steps), bestCost(steps);
    py::array_t<float> positions, costs;
    if (withPositions) {
        positions = py::array_t<float>({static_cast<py::ssize_t>(steps), static_cast<py::ssize_t>(n), py::ssize_t{3}});
        costs = py::array_t<float>({static_cast<py::ssize_t>(steps), static_cast<py::ssize_t>(n)});
    }
    std::int32_t* const iterationOut = iteration.mutable_data();
    std::int64_t* const guideOut = guide.mutable_data();
    float* const guideCostOut = guideCost.mutable_data();
    float* const meanCostOut = meanCost.mutable_data();
    float* const bestCostOut = bestCost.mutable_data();
    float* const positionsOut = withPositions ? positions.mutable_data() : nullptr;
    float* const costsOut = withPositions ? costs.mutable_data() : nullptr;

    std::int32_t done = 0;
    bool interrupted = false;
    const auto step = [&] {
        self.swarm.Step();
        const StepCosts measured = MeasureStepCosts(self.swarm);
        iterationOut[done] = measured.iteration;
        guideOut[done] = static_cast<std::int64_t>(measured.guide);
        guideCostOut[done] = measured.guideCost;
        meanCostOut[done] = measured.meanCost;
        bestCostOut[done] = measured.bestCost;
        if (withPositions) {
            float* at = positionsOut + static_cast<std::size_t>(done) * n * 3;
            float* cost = costsOut + static_cast<std::size_t>(done) * n;
            for (const Particle& p : self.swarm.m_particles) {
                at = std::copy(p.position.begin(), p.position.end(), at);
                *cost++ = p.fitness;
            }
        }
        ++done;
        return measured;
    };

    if (callback.is_none()) {
        self.busy = true;
        {
            py::gil_scoped_release released;
            while (done < steps) {
                step();
                // Ctrl+C stops the run between steps, the swarm at a whole one.
                py::gil_scoped_acquire held;
                if (PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    break;
                }
            }
        }
        self.busy = false;
    } else {
        while (done < steps) {
            const StepCosts measured = step();
            self.Mirror();
            const py::object answer = callback(owner, Summary(measured));
            if (answer.ptr() == Py_False)
                break;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                break;
            }
        }
    }
    self.Mirror();
    if (interrupted)
        throw py::error_already_set();

    py::dict history;
    const py::slice rows(0, done, 1);
    history["iteration"] = iteration[rows];
    history["guide"] = guide[rows];
    history["guide_cost"] = guideCost[rows];
    history["mean_cost"] = meanCost[rows];
    history["best_cost"] = bestCost[rows];
    if (withPositions) {
        history["positions"] = positions[rows];
        history["costs"] = costs[rows];
    }
    return history;
}

}  // namespace

void BindSwarm(py::module_& module)
{
    py::class_<SwarmObject>(module, "_Swarm")
        .def(py::init([](std::int64_t particles, std::int64_t targets, double space, std::int64_t seed) {
                 return std::make_unique<SwarmObject>(CheckedShape(particles, targets, space, seed));
             }),
             py::arg("particles"), py::arg("targets"), py::arg("space"), py::arg("seed"))
        .def_property_readonly("targets", Viewer(&SwarmObject::targets, false, 3))
        .def_property_readonly("weights", Viewer(&SwarmObject::weights, false, 0))
        .def_property_readonly("positions", Viewer(&SwarmObject::positions, true, 3))
        .def_property_readonly("previous_positions", Viewer(&SwarmObject::previous, true, 3))
        .def_property_readonly("best_positions", Viewer(&SwarmObject::best, true, 3))
        .def_property_readonly("costs", Viewer(&SwarmObject::costs, true, 0))
        .def_property_readonly("best_costs", Viewer(&SwarmObject::bestCosts, true, 0))
        .def_property_readonly("guide", [](const SwarmObject& s) -> py::object {
            if (s.swarm.m_iteration == 0)
                return py::none();
            return py::int_(s.swarm.ChooseGuide());
        })
        .def_property_readonly("iteration", [](const SwarmObject& s) { return s.swarm.m_iteration; })
        .def_property_readonly("seed", [](const SwarmObject& s) { return s.swarm.Seed(); })
        .def_property_readonly("particle_count", [](const SwarmObject& s) { return s.swarm.m_particleCount; })
        .def_property_readonly("target_count", [](const SwarmObject& s) { return s.swarm.m_targetCount; })
        .def_property_readonly("space", [](const SwarmObject& s) { return s.swarm.m_spaceSize; })
        .def("reset", [](SwarmObject& s) {
            s.CheckIdle();
            s.swarm.Reset();
            s.Mirror();
        })
        .def("_step", [](SwarmObject& s) {
            s.CheckIdle();
            s.swarm.Step();
            s.Mirror();
            return Summary(MeasureStepCosts(s.swarm));
        })
        .def("_run", &Run, py::arg("iterations"), py::arg("positions"), py::arg("callback"))
        .def("_frame", [](SwarmObject& s, int width, int height, std::int64_t tick, bool turning) {
            return ImageOf(DrawFrame(s, width, height, tick, turning));
        })
        .def("_frame_png", [](SwarmObject& s, int width, int height, std::int64_t tick, bool turning) {
            std::string png, error;
            if (!EncodePng(DrawFrame(s, width, height, tick, turning), png, error))
                throw std::runtime_error(error);
            return py::bytes(png);
        });
}

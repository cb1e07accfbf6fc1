// The swarm as Python sees it: the model's state read out as numpy arrays, its steps and
// runs, and the program's view of it as a frame.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/ProcessSetup.h"
#include "python/Bindings.h"
#include "python/GlAccess.h"
#include "python/TrailReplay.h"
#include "render/FrameSource.h"
#include "render/PngFile.h"
#include "render/RenderRequest.h"
#include "swarm/StepCosts.h"
#include "swarm/Swarm.h"
#include "swarm/SwarmMemory.h"
#include "swarm/SwarmShape.h"
#include "swarm/SwarmTrail.h"

namespace py = pybind11;

namespace {

// A zarvex.Swarm: the model, and what Python needs around it. Python reads the swarm's state
// when it asks (see Snapshot), so that steps and runs pay nothing for arrays nobody reads.
class SwarmObject {
public:
    SwarmObject(const SwarmShape& shape, const SwarmRules& rules)
        : swarm(shape.particles, CSwarm::kDefaultDimensions, shape.targets, shape.space, shape.seed,
                rules),
          m_shape(shape)
    {
        swarm.Reset();
    }

    ~SwarmObject() { DestroyOnGlThread(std::move(m_frames)); }

    // Every Step and Reset goes through here. A run without a callback steps with the GIL let
    // go, so a reader in another thread may come at any time: it waits for the step under way.
    template <class Change>
    void Move(Change&& move)
    {
        const std::lock_guard<std::mutex> moving(m_moving);
        move(swarm);
    }

    // `read`'s answer from the swarm between two steps, never in one. The thread that holds
    // the swarm, or any thread while none does, reads at once; another waits for the step
    // under way with the GIL let go, so `read` must not touch Python.
    template <class Get>
    auto Read(Get&& read)
    {
        const CSwarm& still = swarm;
        if (!user || *user == std::this_thread::get_id())
            return read(still);
        const py::gil_scoped_release released;
        const std::lock_guard<std::mutex> moving(m_moving);
        return read(still);
    }

    // A source of frames of that size, with trails that many moves long, kept for the next
    // frame; a first frame (tick 0 of iteration 0) needs a source that has drawn nothing yet.
    // Called in a GL turn.
    FrameSource& Frames(int width, int height, bool turning, int trails, bool first)
    {
        if (!m_frames || m_frameWidth != width || m_frameHeight != height || m_turning != turning ||
            m_trails != trails || (first && m_frames->drawnAny())) {
            m_frames.reset();
            // The view's swarm moves by this one's rules, though a frame only shows a state.
            m_frames = std::make_shared<FrameSource>(width, height, m_shape, turning, swarm.Rules(),
                                                     trails);
            m_frameWidth = width;
            m_frameHeight = height;
            m_turning = turning;
            m_trails = trails;
        }
        return *m_frames;
    }

    // The ends of the swarm's last `moves` moves (at least 1), replayed (see TrailReplay) with
    // the GIL let go; Ctrl+C stops a long replay. Called by the thread that claimed the swarm,
    // so nothing moves it meanwhile.
    const SwarmTrail& Trail(int moves)
    {
        RaiseIfProblem(RunMemoryProblem(m_shape, SwarmTrail::Bytes(swarm.m_particleCount, swarm.m_dimensions, moves),
                                        "a replay of the swarm for its trails", MemoryBudget()),
                       PyExc_MemoryError);
        const SwarmTrail* trail = nullptr;
        {
            const py::gil_scoped_release released;
            trail = m_replay.TrailOf(swarm, stepsBeforeResets, moves, [] {
                const py::gil_scoped_acquire held;
                return PyErr_CheckSignals() != 0;
            });
        }
        if (!trail)
            throw py::error_already_set();
        return *trail;
    }

    CSwarm swarm;  // moved only through Move
    // The iteration the swarm had reached as each reset since construction came: their count
    // for `resets`, the whole for a replay of the swarm's way (see TrailReplay). Written with
    // the swarm claimed.
    std::vector<std::int32_t> stepsBeforeResets;
    // The thread that runs, steps, resets or draws the swarm now; read and written with the
    // GIL held.
    std::optional<std::thread::id> user;

private:
    SwarmShape m_shape;
    std::mutex m_moving;  // held while the swarm moves
    std::shared_ptr<FrameSource> m_frames;
    int m_frameWidth = 0, m_frameHeight = 0, m_trails = 0;
    bool m_turning = false;
    TrailReplay m_replay;
};

// The swarm behind `self`. An object made by __new__ alone has none: pybind11 would hand
// out memory that was never constructed, so its methods take the object and ask here.
SwarmObject& Of(const py::handle& self)
{
    if (!py::isinstance<SwarmObject>(self))
        throw py::type_error("a zarvex.Swarm is needed, not " +
                             std::string(Py_TYPE(self.ptr())->tp_name));
    auto* instance = reinterpret_cast<py::detail::instance*>(self.ptr());
    auto slot = instance->get_value_and_holder(py::detail::get_type_info(typeid(SwarmObject)));
    if (!slot.holder_constructed())
        Raise(PyExc_RuntimeError,
              "this zarvex.Swarm was never made: __new__ was called without __init__");
    return *static_cast<SwarmObject*>(slot.value_ptr());
}

// One thread at a time runs, steps, resets or draws a swarm: two threads stepping one swarm
// would end in a state no single run gives. A run's callback, on the run's own thread, may
// look at and draw the swarm, but not move it under the run.
class Claim {
public:
    Claim(SwarmObject& swarm, bool moves)
    {
        const auto here = std::this_thread::get_id();
        if (swarm.user && *swarm.user != here)
            Raise(PyExc_RuntimeError,
                  "the swarm is busy in another thread: one thread at a time may run, step, "
                  "reset or draw a swarm");
        if (swarm.user && moves)
            Raise(PyExc_RuntimeError,
                  "a run's callback may look at its swarm and draw it, not step, run or reset it");
        if (!swarm.user) {
            swarm.user = here;
            m_swarm = &swarm;
        }
    }
    ~Claim()
    {
        if (m_swarm)
            m_swarm->user.reset();
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

private:
    SwarmObject* m_swarm = nullptr;
};

SwarmShape CheckedShape(const py::int_& particles, const py::int_& targets, double space,
                        const py::int_& seed)
{
    const SwarmShapeInput input{WholeOf(particles), WholeOf(targets), RealInput(space), WholeOf(seed)};
    RaiseIfProblem(SwarmShapeProblem(input));
    return ShapeOf(input);
}

// A read-only array of the swarm's state as it is now: a row per particle or per target, of
// `columns` numbers (none: a flat array), written by `fill(state, out)`. The particles keep
// their coordinates in arrays of their own, which no one numpy array can show in place, so the
// array is a copy, made when asked for and its own: later steps and resets leave it as it was.
template <class Fill>
py::array Snapshot(const py::handle& self, bool perParticle, py::ssize_t columns, Fill fill)
{
    SwarmObject& s = Of(self);
    std::vector<py::ssize_t> shape{perParticle ? s.swarm.m_particleCount : s.swarm.m_targetCount};
    if (columns > 0)
        shape.push_back(columns);
    py::array_t<float> array(shape);
    float* const out = array.mutable_data();
    s.Read([&](const SwarmState& state) { fill(state, out); });
    array.attr("flags").attr("writeable") = false;
    return array;
}

// The getter of the particles' coordinates of one kind: N x dimensions.
auto Coordinates(FloatVector Particle::*kind)
{
    return [kind](const py::handle& self) {
        return Snapshot(self, true, Of(self).swarm.m_dimensions, [kind](const SwarmState& state, float* out) {
            for (const Particle& p : state.m_particles)
                out = std::copy((p.*kind).begin(), (p.*kind).end(), out);
        });
    };
}

// The targets' centres, targets x dimensions.
py::array Centres(const py::handle& self)
{
    return Snapshot(self, false, Of(self).swarm.m_dimensions, [](const SwarmState& state, float* out) {
        for (const FloatVector& target : state.m_targets)
            out = std::copy(target.begin(), target.end() - 1, out);
    });
}

py::array Weights(const py::handle& self)
{
    return Snapshot(self, false, 0, [](const SwarmState& state, float* out) {
        for (const FloatVector& target : state.m_targets)
            *out++ = target.back();
    });
}

// The getter of one number of each particle.
auto Numbers(float Particle::*kind)
{
    return [kind](const py::handle& self) {
        return Snapshot(self, true, 0, [kind](const SwarmState& state, float* out) {
            for (const Particle& p : state.m_particles)
                *out++ = p.*kind;
        });
    };
}

// A step's summary: its costs, then the swarm's measures after its move.
py::tuple Summary(const StepCosts& costs, const SwarmMeasures& measures)
{
    return py::make_tuple(costs.iteration, costs.guide, costs.guideCost, costs.meanCost,
                          costs.bestCost, measures.diversity, measures.speed);
}

// An array that owns the vector it shows, without a copy.
template <class T>
py::array_t<T> Owning(std::vector<T>&& data, std::vector<py::ssize_t> shape)
{
    auto* held = new std::vector<T>(std::move(data));
    const py::capsule owner(held, [](void* p) { delete static_cast<std::vector<T>*>(p); });
    return py::array_t<T>(shape, held->data(), owner);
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

// Drawn on the GL thread while this one waits, the GIL let go.
platform::headless::Frame DrawFrame(const py::handle& object, const py::int_& width,
                                    const py::int_& height, const py::int_& tick, bool turning,
                                    const py::int_& trails)
{
    SwarmObject& self = Of(object);
    const Claim claim(self, false);
    const WholeInput at = WholeOf(tick);
    RaiseIfProblem(TickProblem(at, "tick"));
    const WholeInput moves = WholeOf(trails);
    RaiseIfProblem(TrailMovesProblem(moves, "trails"));
    const PixelSizeInput size{WholeOf(width), WholeOf(height)};
    // A swarm that has not moved since its reset has no trail yet: nothing to replay.
    const SwarmTrail none;
    const SwarmTrail& trail = moves.value > 0 && self.swarm.m_iteration > 0
                                  ? self.Trail(static_cast<int>(moves.value))
                                  : none;
    platform::headless::Frame frame;
    std::optional<std::string> tooLarge;
    std::string problem;
    OnGlThread([&] {
        tooLarge = DrawableFrameSizeProblem(size, "size");
        if (tooLarge)
            return;
        const PixelSize pixels = SizeOf(size);
        FrameSource& source = self.Frames(pixels.width, pixels.height, turning,
                                          static_cast<int>(moves.value),
                                          self.swarm.m_iteration == 0 && at.value == 0);
        if (source.drawSwarm(self.swarm.State(), at.value, trail))
            frame = source.frame();
        else
            problem = source.problem();
    });
    RaiseIfProblem(tooLarge);
    if (!problem.empty())
        throw std::runtime_error(problem);
    return frame;
}

// A run's history, grown as the run goes: a run with a callback may be stopped at any step,
// so nothing is taken for steps that may never come.
class HistoryColumns {
public:
    HistoryColumns(const CSwarm& swarm, bool withPositions)
        : m_particles(static_cast<std::size_t>(swarm.m_particleCount)), m_withPositions(withPositions)
    {
        if (m_withPositions) {
            // Where the run started, then where each step ended: step k's previous positions
            // are row k, its positions row k + 1.
            positions.reserve(m_particles * 3);
            for (const Particle& p : swarm.m_particles)
                positions.insert(positions.end(), p.position.begin(), p.position.end());
        }
    }

    // Room for one more step; false when it would take more memory than there is.
    bool makeRoom()
    {
        if (iteration.size() < iteration.capacity())
            return true;
        const std::size_t steps = std::max<std::size_t>(64, iteration.capacity() * 2);
        const std::uint64_t bytes = static_cast<std::uint64_t>(steps) * HistoryBytesPerStep(m_particles, m_withPositions);
        if (bytes > MemoryBudget())
            return false;
        try {
            for (auto* column : {&iteration, &guide})
                column->reserve(steps);
            for (auto* column : {&guideCost, &meanCost, &bestCost, &diversity, &speed})
                column->reserve(steps);
            if (m_withPositions) {
                positions.reserve((steps + 1) * m_particles * 3);
                costs.reserve(steps * m_particles);
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    void add(const CSwarm& swarm, const StepCosts& measured, const SwarmMeasures& measures)
    {
        iteration.push_back(measured.iteration);
        guide.push_back(static_cast<std::int64_t>(measured.guide));
        guideCost.push_back(measured.guideCost);
        meanCost.push_back(measured.meanCost);
        bestCost.push_back(measured.bestCost);
        diversity.push_back(measures.diversity);
        speed.push_back(measures.speed);
        if (m_withPositions) {
            for (const Particle& p : swarm.m_particles) {
                positions.insert(positions.end(), p.position.begin(), p.position.end());
                costs.push_back(p.fitness);
            }
        }
    }

    py::dict arrays()
    {
        const auto steps = static_cast<py::ssize_t>(iteration.size());
        const auto n = static_cast<py::ssize_t>(m_particles);
        py::dict history;
        history["iteration"] = Owning(std::move(iteration), {steps});
        history["guide"] = Owning(std::move(guide), {steps});
        history["guide_cost"] = Owning(std::move(guideCost), {steps});
        history["mean_cost"] = Owning(std::move(meanCost), {steps});
        history["best_cost"] = Owning(std::move(bestCost), {steps});
        history["diversity"] = Owning(std::move(diversity), {steps});
        history["speed"] = Owning(std::move(speed), {steps});
        if (m_withPositions) {
            history["positions"] = Owning(std::move(positions), {steps + 1, n, py::ssize_t{3}});
            history["costs"] = Owning(std::move(costs), {steps, n});
        }
        return history;
    }

    std::vector<std::int64_t> iteration, guide;
    std::vector<float> guideCost, meanCost, bestCost, diversity, speed, positions, costs;

private:
    std::size_t m_particles;
    bool m_withPositions;
};

py::dict Run(const py::object& owner, const py::int_& iterations, bool withPositions,
             const py::object& callback)
{
    SwarmObject& self = Of(owner);
    const Claim claim(self, true);
    const WholeInput count = WholeOf(iterations);
    RaiseIfProblem(WholeNumberProblem(count, "iterations", 0, kMostCount));
    const auto steps = static_cast<std::int32_t>(count.value);
    HistoryColumns history(self.swarm, withPositions);
    // Without a callback the run goes to its end: one that cannot is refused before it starts,
    // the swarm untouched.
    if (callback.is_none())
        RaiseIfProblem(HistoryMemoryProblem(static_cast<std::uint64_t>(steps),
                                            static_cast<std::uint64_t>(self.swarm.m_particleCount),
                                            withPositions, MemoryBudget()),
                       PyExc_MemoryError);

    std::int32_t done = 0;
    bool interrupted = false, full = false;
    StepCosts measured;
    SwarmMeasures measures{};
    const auto step = [&] {
        if (!history.makeRoom()) {
            full = true;
            return false;
        }
        self.Move([](CSwarm& swarm) { swarm.Step(); });
        measured = MeasureStepCosts(self.swarm);
        measures = self.swarm.Measures();
        history.add(self.swarm, measured, measures);
        ++done;
        return true;
    };

    if (callback.is_none()) {
        py::gil_scoped_release released;
        while (done < steps && step()) {
            // Ctrl+C stops the run between steps, the swarm at a whole one.
            py::gil_scoped_acquire held;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                break;
            }
        }
    } else {
        while (done < steps && step()) {
            const py::object answer = callback(owner, Summary(measured, measures));
            // Any false answer stops the run (0, numpy's False_ from a comparison); None, what
            // a function without a return gives, goes on.
            if (!answer.is_none()) {
                const int truth = PyObject_IsTrue(answer.ptr());
                if (truth < 0)
                    throw py::error_already_set();
                if (truth == 0)
                    break;
            }
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                break;
            }
        }
    }
    if (interrupted)
        throw py::error_already_set();
    if (full)
        Raise(PyExc_MemoryError, "the run's history outgrew the memory available after " +
                                     std::to_string(done) + " steps; the swarm stopped at iteration " +
                                     std::to_string(self.swarm.m_iteration));
    return history.arrays();
}

// A property fixed when the swarm is made, or kept beside the model and changed only with the
// GIL held.
template <class Get>
auto Property(Get get)
{
    return [get](const py::handle& self) { return get(Of(self)); };
}

}  // namespace

void BindSwarm(py::module_& module)
{
    // The swarm's defaults, for the signatures of the module's Python part.
    module.attr("DEFAULT_PARTICLES") = CSwarm::kDefaultParticleCount;
    module.attr("DEFAULT_TARGETS") = CSwarm::kDefaultTargetCount;
    module.attr("DEFAULT_SPACE") = CSwarm::kDefaultSpaceSize;
    module.attr("DEFAULT_SEED") = CSwarm::kDefaultSeed;
    module.attr("DEFAULT_INERTIA") = SwarmRules::kDefaultInertia;
    module.attr("DEFAULT_COGNITIVE") = SwarmRules::kDefaultCognitive;
    module.attr("DEFAULT_SOCIAL") = SwarmRules::kDefaultSocial;
    module.attr("DEFAULT_MAX_SPEED") = SwarmRules().maxSpeed;
    module.attr("DEFAULT_FRAME_SIZE") = py::make_tuple(kDefaultFrameSize.width, kDefaultFrameSize.height);
    py::class_<SwarmObject>(module, "_Swarm")
        .def(py::init([](const py::int_& particles, const py::int_& targets, double space,
                         const py::int_& seed, double inertia, double cognitive, double social,
                         const std::optional<double>& maxSpeed) {
                 const SwarmShape shape = CheckedShape(particles, targets, space, seed);
                 const SwarmRules rules = CheckedRules(inertia, cognitive, social, maxSpeed);
                 RaiseIfProblem(SwarmMemoryProblem(shape, MemoryBudget()), PyExc_MemoryError);
                 return std::make_unique<SwarmObject>(shape, rules);
             }),
             py::arg("particles") = CSwarm::kDefaultParticleCount,
             py::arg("targets") = CSwarm::kDefaultTargetCount,
             py::arg("space") = CSwarm::kDefaultSpaceSize, py::arg("seed") = CSwarm::kDefaultSeed,
             py::arg("inertia") = SwarmRules::kDefaultInertia,
             py::arg("cognitive") = SwarmRules::kDefaultCognitive,
             py::arg("social") = SwarmRules::kDefaultSocial, py::arg("max_speed") = py::none())
        .def_property_readonly("targets", &Centres,
                               "The targets' centres, targets x 3 float32, drawn by the last reset.")
        .def_property_readonly("weights", &Weights,
                               "The targets' weights, float32: a cost is the least distance to a "
                               "target divided by its weight.")
        .def_property_readonly("positions", Coordinates(&Particle::position),
                               "Where the particles are now, after the last step's move; N x 3 "
                               "float32. Not yet scored: `costs` belong to `previous_positions`.")
        .def_property_readonly("previous_positions", Coordinates(&Particle::previousPosition),
                               "Where the particles were before the last step's move, N x 3 "
                               "float32: the places the last step scored, whose costs are "
                               "`previous_costs`.")
        .def_property_readonly("best_positions", Coordinates(&Particle::bestPosition),
                               "Each particle's personal best, N x 3 float32: where it stood when "
                               "scored at its `best_costs`.")
        .def_property_readonly("previous_costs", Numbers(&Particle::fitness),
                               "The cost of each particle at `previous_positions`, as the last "
                               "step scored it before moving; float32, inf before the first step.")
        .def_property_readonly("costs", Numbers(&Particle::fitness),
                               "The same numbers as `previous_costs` (this name is kept for "
                               "callers): the costs of `previous_positions`, not of `positions`.")
        .def_property_readonly("best_costs", Numbers(&Particle::bestFitness),
                               "Each particle's lowest cost so far, float32, the cost of its "
                               "`best_positions`.")
        .def_property_readonly("guide",
                               [](const py::handle& self) -> py::object {
                                   const auto guide = Of(self).Read([](const CSwarm& swarm) {
                                       return swarm.m_iteration == 0 ? std::nullopt : std::optional(swarm.ChooseGuide());
                                   });
                                   if (!guide)
                                       return py::none();
                                   return py::int_(*guide);
                               },
                               "The particle the last step chose to follow (the one with the "
                               "lowest best cost); None before the first step.")
        .def_property_readonly("iteration",
                               [](const py::handle& self) {
                                   return Of(self).Read([](const CSwarm& swarm) { return swarm.m_iteration; });
                               },
                               "Steps since the last reset.")
        .def_property_readonly("seed", Property([](const SwarmObject& s) { return s.swarm.Seed(); }),
                               "The seed the swarm's random sequence started from; 1 is the "
                               "program's own.")
        .def_property_readonly("resets", Property([](const SwarmObject& s) { return s.stepsBeforeResets.size(); }),
                               "Resets since the swarm was made: each draws the next targets and "
                               "particles of the seed's sequence.")
        .def_property_readonly("particle_count", Property([](const SwarmObject& s) { return s.swarm.m_particleCount; }),
                               "The number of particles, N.")
        .def_property_readonly("target_count", Property([](const SwarmObject& s) { return s.swarm.m_targetCount; }),
                               "The number of targets.")
        .def_property_readonly("space", Property([](const SwarmObject& s) { return s.swarm.m_spaceSize; }),
                               "The edge of the cube the swarm lives in, centred on the origin.")
        .def_property_readonly("inertia", Property([](const SwarmObject& s) { return s.swarm.Rules().inertia; }),
                               "The weight of a particle's own last move in its next (0 to 1; 0, "
                               "the default, keeps no memory of it).")
        .def_property_readonly("cognitive", Property([](const SwarmObject& s) { return s.swarm.Rules().cognitive; }),
                               "The weight of the pull towards the particle's own best position "
                               "(0 to 4; 2 by default).")
        .def_property_readonly("social", Property([](const SwarmObject& s) { return s.swarm.Rules().social; }),
                               "The weight of the pull towards the guide (0 to 4; 2 by default).")
        .def_property_readonly("max_speed", Property([](const SwarmObject& s) { return s.swarm.Rules().maxSpeed; }),
                               "The longest step a coordinate may take in one move, or None (the "
                               "default) for no limit.")
        .def(
            "reset",
            [](const py::handle& object) {
                SwarmObject& s = Of(object);
                const Claim claim(s, true);
                s.stepsBeforeResets.push_back(s.swarm.m_iteration);
                s.Move([](CSwarm& swarm) { swarm.Reset(); });
            },
            "A new random start: new targets and particles, iteration 0. It continues the seed's "
            "sequence, so the targets are the seed's next ones, not those the swarm was made with; "
            "zarvex.Swarm(seed=...) makes a swarm that starts over.")
        .def("_step",
             [](const py::handle& object) {
                 SwarmObject& s = Of(object);
                 const Claim claim(s, true);
                 s.Move([](CSwarm& swarm) { swarm.Step(); });
                 return Summary(MeasureStepCosts(s.swarm), s.swarm.Measures());
             })
        .def("_run", &Run, py::arg("iterations"), py::arg("positions"), py::arg("callback"))
        .def("_frame",
             [](const py::handle& s, const py::int_& width, const py::int_& height, const py::int_& tick,
                bool turning, const py::int_& trails) {
                 return ImageOf(DrawFrame(s, width, height, tick, turning, trails));
             })
        .def("_frame_png", [](const py::handle& s, const py::int_& width, const py::int_& height,
                              const py::int_& tick, bool turning, const py::int_& trails) {
            std::string png, error;
            if (!EncodePng(DrawFrame(s, width, height, tick, turning, trails), png, error))
                throw std::runtime_error(error);
            return py::bytes(png);
        });
}

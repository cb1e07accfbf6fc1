#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "swarm/InputValues.h"
#include "swarm/SwarmRules.h"

// Each adds its part of the `_zarvex` extension to the module.
void BindSwarm(pybind11::module_& module);
void BindFilm(pybind11::module_& module);

// The one place where a problem that the checks below found in words becomes Python's
// exception: a ValueError, or the type given (MemoryError for what does not fit). Called with
// the GIL held.
[[noreturn]] void Raise(PyObject* type, const std::string& message);
void RaiseIfProblem(const std::optional<std::string>& problem, PyObject* type = PyExc_ValueError);

// A Python int as the checks take a whole number. Python's ints have no size limit: one
// beyond 64 bits is told by its side, and shown in its own digits, as the user wrote it.
WholeInput WholeOf(const pybind11::int_& value);

// The swarm's rules as Python gives them, max_speed None for no limit, checked under their
// keywords' names (the check's own); raises the first problem.
SwarmRules CheckedRules(double inertia, double cognitive, double social,
                        const std::optional<double>& maxSpeed);

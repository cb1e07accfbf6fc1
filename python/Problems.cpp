/*
 * Converts Python numbers into the checks' input types and turns a reported problem into a C++
 * throw that carries a Python error.
 */
#include "python/Bindings.h"

namespace py = pybind11;

void Raise(PyObject* type, const std::string& message)
{
    // The error must be set first, because error_already_set takes over the pending one when
    // constructed.
    PyErr_SetString(type, message.c_str());
    throw py::error_already_set();
}

void RaiseIfProblem(const std::optional<std::string>& problem, PyObject* type)
{
    if (problem)
        Raise(type, *problem);
}

WholeInput WholeOf(const py::int_& value)
{
    int overflow = 0;
    const long long whole = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    // -1 is also a valid value and the overflow result, so only a pending error means failure.
    if (whole == -1 && PyErr_Occurred())
        throw py::error_already_set();
    if (overflow == 0)
        return WholeInput(whole);
    // 2**63 gets here with overflow 1, and -2**63 - 1 with overflow -1.
    return WholeInput(0, overflow, py::str(py::handle(value)).cast<std::string>());
}

SwarmRules CheckedRules(double inertia, double cognitive, double social,
                        const std::optional<double>& maxSpeed)
{
    SwarmRulesInput input{RealInput(inertia), RealInput(cognitive), RealInput(social), std::nullopt};
    if (maxSpeed)
        input.maxSpeed = RealInput(*maxSpeed);
    RaiseIfProblem(SwarmRulesProblem(input));
    return RulesOf(input);
}

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "python/Bindings.h"

PYBIND11_MODULE(_zarvex, module)
{
    module.doc() = "Zarvex's particle swarm, its view and its films: the compiled part of zarvex";
    // numpy is imported now, while importing this module keeps other threads out of it, and
    // never again: pybind11 looks numpy up in a function-local static on first use, and an
    // import there lets the GIL go with the static's guard held, so a thread waiting on the
    // guard with the GIL would wait for good.
    pybind11::module_::import("numpy");
    (void)pybind11::dtype::of<float>();
    BindSwarm(module);
    BindFilm(module);
}

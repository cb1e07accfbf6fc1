#include <pybind11/pybind11.h>

#include "python/Bindings.h"

PYBIND11_MODULE(_zarvex, module)
{
    module.doc() = "Zarvex's particle swarm, its view and its films: the compiled part of zarvex";
    BindSwarm(module);
    BindFilm(module);
}

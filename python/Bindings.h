#pragma once

#include <pybind11/pybind11.h>

// Each adds its part of the `_zarvex` extension to the module.
void BindSwarm(pybind11::module_& module);
void BindFilm(pybind11::module_& module);

// An option's text checked by the tools' own parser, with the tools' own words: the
// parser's OptionValueError becomes Python's ValueError.
template <class Parse>
auto CheckedValue(Parse&& parse)
{
    try {
        return parse();
    } catch (const std::runtime_error& e) {
        throw pybind11::value_error(e.what());
    }
}

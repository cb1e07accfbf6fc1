#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "swarm/SwarmShape.h"

// What the page's address may say: the swarm, and where its history stands. The page keeps to
// smaller swarms than the tools, so that a shared link cannot hold a browser for minutes; the
// page's script reads these limits from the build (web/PageValues.cpp) and checks the address
// with them, and the view checks again here before it makes the swarm.

struct PageField {
    enum class Kind {
        Whole,  // a whole number from `least` to `most`
        Size,   // a number above 0 as the swarm's 32-bit float, at most `most`
    };
    const char* name;  // the address's word for it
    Kind kind;
    double least;
    double most;
    double fallback;  // when the address says nothing, or nothing usable
};

// In the address's order, which is also the order of the checks' sentences.
enum PageFieldIndex { kParticles, kTargets, kSpace, kSeed, kResets, kIteration, kPageFieldCount };
const std::array<PageField, kPageFieldCount>& PageFields();

// Whether the value is one the field allows.
bool PageValueAllowed(const PageField& field, double value);

// What the field allows, as the page words it after "is not".
std::string PageValueRule(const PageField& field);

// The swarm on show: the seed's after `resets` resets, at the start of iteration `iteration`.
struct PageShape {
    SwarmShape swarm;
    std::int32_t resets = 0;
    std::int32_t iteration = 0;
};

// The shape the numbers give, in the fields' order, or why they give none.
std::variant<PageShape, std::string> ReadPageShape(const std::array<double, kPageFieldCount>& values);

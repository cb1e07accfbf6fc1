#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "swarm/SwarmRules.h"
#include "swarm/SwarmShape.h"
#include "swarm/SwarmTrail.h"

// What the page's address may say: the swarm, how it moves, where its history stands, and how
// long the trails drawn behind the particles are. The
// page keeps to smaller swarms than the tools, so that a shared link cannot hold a browser for
// minutes, and to the same rules as they: the page's script reads these limits from the build
// (web/PageValues.cpp) and checks the address with them, and the view checks again here before
// it makes the swarm.

struct PageField {
    enum class Kind {
        Whole,  // a whole number from `least` to `most`
        Size,   // a number above 0 as the swarm's 32-bit float, at most `most`
        Weight, // a finite number from `least` to `most`: one of the swarm's rules
        Limit,  // a finite number above 0, at most `most`, or none: the swarm's speed limit
    };
    const char* name;  // the address's word for it
    Kind kind;
    double least;
    double most;
    std::optional<double> fallback;  // when the address says nothing, or nothing usable
};

// In the address's order, which is also the order of the checks' sentences.
enum PageFieldIndex {
    kParticles,
    kTargets,
    kSpace,
    kSeed,
    kInertia,
    kCognitive,
    kSocial,
    kMaxSpeed,
    kResets,
    kIteration,
    kTrails,
    kPageFieldCount
};
const std::array<PageField, kPageFieldCount>& PageFields();

// Whether the value is one field `index` allows; the rules' fields ask the swarm's own check.
bool PageValueAllowed(std::size_t index, double value);

// What the field allows, as the page words it after "is not".
std::string PageValueRule(const PageField& field);

// The swarm on show: the seed's after `resets` resets, moving by `rules`, at the start of
// iteration `iteration`, with trails of `trails` moves (0: none).
struct PageShape {
    SwarmShape swarm;
    SwarmRules rules;
    std::int32_t resets = 0;
    std::int32_t iteration = 0;
    std::int32_t trails = 0;
};

// What the address gave, in the fields' order; nothing where it gave nothing.
using PageValues = std::array<std::optional<double>, kPageFieldCount>;

// The shape the values give, each field not given taking its fallback, or why they give none.
std::variant<PageShape, std::string> ReadPageShape(const PageValues& values);

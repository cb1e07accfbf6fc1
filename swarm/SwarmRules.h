#pragma once

#include <optional>
#include <string>

// How a swarm's particles move, besides its shape and seed: the weight of a particle's own
// last move (inertia), of the pull towards its personal best (cognitive) and towards the guide
// (social), and a limit on each coordinate's step. The defaults are the swarm's original
// move, to the last bit.
struct SwarmRules {
    static constexpr double kDefaultInertia = 0.0;
    static constexpr double kDefaultCognitive = 2.0;
    static constexpr double kDefaultSocial = 2.0;

    // What SwarmRulesProblem accepts. Beyond them a swarm still computes, but nothing worth
    // showing: inertia above 1 or weights above 4 only make it diverge faster.
    static constexpr double kMaxInertia = 1.0;
    static constexpr double kMaxWeight = 4.0;
    static constexpr double kMaxSpeedLimit = 1e6;

    double inertia = kDefaultInertia;
    double cognitive = kDefaultCognitive;
    double social = kDefaultSocial;
    std::optional<double> maxSpeed;  // none: a step may be as long as the pulls make it

    bool operator==(const SwarmRules&) const = default;
};

// What each front end calls the rules, so that a refusal names what the user typed:
// "--inertia" on a command line, "inertia" in Python.
struct RuleNames {
    std::string inertia;
    std::string cognitive;
    std::string social;
    std::string maxSpeed;
};

// One line saying what is wrong with the first rule out of its limits, or nothing when every
// rule is usable: each a finite number, inertia from 0 to 1, cognitive and social from 0 to 4,
// a speed limit above 0 and at most 10^6.
std::optional<std::string> SwarmRulesProblem(const SwarmRules& rules, const RuleNames& names);

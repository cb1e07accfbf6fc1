#pragma once

#include <optional>
#include <string>

#include "swarm/InputValues.h"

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

// Rules as a front end read them; what it was not given keeps the default.
struct SwarmRulesInput {
    RealInput inertia{SwarmRules::kDefaultInertia};
    RealInput cognitive{SwarmRules::kDefaultCognitive};
    RealInput social{SwarmRules::kDefaultSocial};
    std::optional<RealInput> maxSpeed;
};

// What each rule is called where the user gives it: "--inertia" on the command line.
struct SwarmRulesNames {
    std::string inertia = "inertia";
    std::string cognitive = "cognitive";
    std::string social = "social";
    std::string maxSpeed = "max_speed";
};

// Why a swarm cannot move by those rules, or nothing: each a finite number, inertia from 0 to
// 1, cognitive and social from 0 to 4, a speed limit above 0 and at most 10^6. The rules are
// judged in that order, the first problem told.
std::optional<std::string> SwarmRulesProblem(const SwarmRulesInput& input,
                                             const SwarmRulesNames& names = {});

// The rules of an input that SwarmRulesProblem passed.
SwarmRules RulesOf(const SwarmRulesInput& input);

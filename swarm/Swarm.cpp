#include "swarm/Swarm.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

// Every conversion to float below is written out where the model stores or names one;
// everything else stays in double. The build compiles this file with contraction off so
// that no multiply-add is fused behind our back.

CSwarm::CSwarm(std::int32_t particleCount, std::int32_t dimensions, std::int32_t targetCount,
               float spaceSize, std::uint32_t seed, const SwarmRules& rules)
    : m_particleCount(particleCount),
      m_dimensions(dimensions),
      m_targetCount(targetCount),
      m_spaceSize(spaceSize),
      m_seed(seed),
      m_rules(rules)
{
    m_random = RandomGenerator(seed);
}

bool CSwarm::Fits(const SwarmState& state) const
{
    const auto dims = static_cast<std::size_t>(m_dimensions);
    const auto counted = [](std::size_t size, std::int32_t count) {
        return size == 0 || size == static_cast<std::size_t>(count);
    };
    if (!counted(state.m_particles.size(), m_particleCount) ||
        !counted(state.m_targets.size(), m_targetCount) ||
        !(state.m_globalBest.empty() || state.m_globalBest.size() == dims))
        return false;
    for (const Particle& p : state.m_particles) {
        if (p.position.size() != dims || p.bestPosition.size() != dims ||
            p.previousPosition.size() != dims)
            return false;
    }
    for (const FloatVector& target : state.m_targets) {
        if (target.size() != dims + 1)
            return false;
    }
    return true;
}

void CSwarm::Restore(const SwarmState& state)
{
    // Step reads every particle's and target's coordinates as far as the swarm's dimensions go.
    if (!Fits(state))
        throw std::invalid_argument("CSwarm::Restore: a state of another shape of swarm");
    static_cast<SwarmState&>(*this) = state;
}

void CSwarm::Reset()
{
    const auto dims = static_cast<std::size_t>(m_dimensions);
    const double space = m_spaceSize;

    m_particles.resize(static_cast<std::size_t>(m_particleCount));
    for (Particle& p : m_particles) {
        p.fitness = kFloatMax;
        p.bestFitness = kFloatMax;
        // Resizing keeps what bestPosition held: a second Reset leaves the old personal
        // bests' coordinates in place, and only bestFitness forgets them.
        p.position.resize(dims);
        p.bestPosition.resize(dims);
        for (std::size_t i = 0; i < dims; ++i)
            p.position[i] = static_cast<float>(m_random.UnitRandom() * space);
        p.previousPosition = p.position;
    }

    m_targets.resize(static_cast<std::size_t>(m_targetCount));
    for (FloatVector& target : m_targets) {
        target.clear();
        for (std::size_t i = 0; i < dims; ++i)
            target.push_back(static_cast<float>(m_random.UnitRandom() * space));
        target.push_back(static_cast<float>(m_random.UnitRandom()));  // the weight is not scaled
    }

    m_iteration = 0;
}

namespace {

// Squared distances as the model sums them, from one position to `count` targets whose
// coordinates lie coordinate by coordinate (coordinate i of target t at [i * count + t]):
// every difference and every square is a float, and each target's squares are added in
// double, in coordinate order, from 0.0. Subtracting or multiplying two floats in float gives
// exactly the float of the double result, because double carries more than twice float's
// precision plus two bits, so rounding twice cannot differ from rounding once; done in float
// the loop vectorises over the targets. Dims is the coordinate count where it is known when
// compiling, which lets the compiler do that, or 0 to read `dims`.
template <std::size_t Dims>
void SquaredSums(const float* position, const float* coordinates, std::size_t count,
                 std::size_t dims, double* sums)
{
    const std::size_t n = Dims != 0 ? Dims : dims;
    for (std::size_t t = 0; t < count; ++t) {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const float d = position[i] - coordinates[i * count + t];
            sum += static_cast<double>(d * d);
        }
        sums[t] = sum;
    }
}

// The float whose bit pattern follows `value`'s. Copied through bytes rather than bit_cast,
// which the standard libraries of some targets (the browser's) do not have yet.
float NextFloatUp(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    ++bits;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float DistanceFromSquared(double sum)
{
    return static_cast<float>(std::sqrt(sum));
}

// The targets laid out for scoring, built once per Step: coordinate i of every target side by
// side, so that the distances from one particle to all targets are computed together.
class TargetTable {
public:
    TargetTable(const std::vector<FloatVector>& targets, std::size_t dims)
        : m_count(targets.size()), m_dims(dims), m_coordinates(targets.size() * dims),
          m_weights(targets.size()), m_sums(targets.size())
    {
        for (std::size_t t = 0; t < m_count; ++t) {
            for (std::size_t i = 0; i < dims; ++i)
                m_coordinates[i * m_count + t] = targets[t][i];
            m_weights[t] = targets[t].back();  // the weight is always the last element
        }
    }

    void Evaluate(Particle& particle);

private:
    std::size_t m_count;
    std::size_t m_dims;
    std::vector<float> m_coordinates;  // m_dims rows of m_count
    std::vector<float> m_weights;
    std::vector<double> m_sums;        // scratch: one squared distance per target
};

void TargetTable::Evaluate(Particle& particle)
{
    double* const sums = m_sums.data();
    if (m_dims == 3)
        SquaredSums<3>(particle.position.data(), m_coordinates.data(), m_count, 3, sums);
    else
        SquaredSums<0>(particle.position.data(), m_coordinates.data(), m_count, m_dims, sums);

    // Taking the targets one by one, a later one winning only when its float distance is
    // strictly less, chooses the first target at the least float distance. That distance is
    // the rounded root of the least sum, since neither the root nor the rounding ever falls as
    // the sum grows; a NaN sum, whose distance is never less, is passed over. Four running
    // minima keep the loop free of branches and of one long chain of dependent steps.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double least[4] = {kNone, kNone, kNone, kNone};
    std::size_t t = 0;
    for (; t + 4 <= m_count; t += 4)
        for (std::size_t k = 0; k < 4; ++k)
            least[k] = sums[t + k] < least[k] ? sums[t + k] : least[k];
    for (; t < m_count; ++t)
        least[0] = sums[t] < least[0] ? sums[t] : least[0];
    double leastSum = least[0];
    for (std::size_t k = 1; k < 4; ++k)
        leastSum = least[k] < leastSum ? least[k] : leastSum;

    float nearest = DistanceFromSquared(leastSum);
    double weight = 0.0;
    if (nearest < kFloatMax) {
        // Find the first target at that float distance. Only a sum whose root is at most
        // halfway to the next float can round to `nearest`; the bound leaves room for the
        // rounding of the double root and of the product. Few sums pass it, so few roots
        // are taken.
        // `nearest` is finite and not negative, so the next float up has the next bit pattern.
        const float above = NextFloatUp(nearest);
        const double halfway = (static_cast<double>(nearest) + static_cast<double>(above)) / 2.0;
        const double bound = halfway * halfway * (1.0 + 0x1p-40);
        for (t = 0; t < m_count; ++t) {
            if (sums[t] <= bound && DistanceFromSquared(sums[t]) == nearest) {
                weight = m_weights[t];
                break;
            }
        }
    } else {
        // No target nearer than the float maximum: the weight stays 0 and the cost infinite.
        nearest = kFloatMax;
    }

    const double cost = (static_cast<double>(nearest) + 1.0) / (weight * weight);
    particle.fitness = static_cast<float>(cost);
    // The unrounded cost decides: it may beat bestFitness even where its float does not.
    if (cost < static_cast<double>(particle.bestFitness)) {
        particle.bestFitness = static_cast<float>(cost);
        particle.bestPosition = particle.position;
    }
}

// A later particle becomes the guide unless the one chosen so far costs strictly less, so
// that of equal lowest costs the last is chosen.
bool ReplacesGuide(const Particle& chosen, const Particle& candidate)
{
    return !(chosen.fitness < candidate.fitness);
}

// Calls `move` with whether the rules add the inertia term and limit the step, each as a
// std::bool_constant, so that the move is compiled once for each choice.
template <class Move>
void WithTerms(const SwarmRules& rules, Move&& move)
{
    const bool limited = rules.maxSpeed.has_value();
    if (rules.inertia != 0.0) {
        if (limited)
            move(std::true_type(), std::true_type());
        else
            move(std::true_type(), std::false_type());
    } else {
        if (limited)
            move(std::false_type(), std::true_type());
        else
            move(std::false_type(), std::false_type());
    }
}

}  // namespace

void CSwarm::Step()
{
    if (m_particles.empty() || m_targets.empty())
        return;

    ++m_iteration;
    TargetTable targets(m_targets, static_cast<std::size_t>(m_dimensions));
    // The guide is chosen as ChooseGuide chooses it, in the same pass as the scoring: with
    // many particles, each pass over them costs a trip through memory.
    std::size_t guide = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        targets.Evaluate(m_particles[i]);
        if (ReplacesGuide(m_particles[guide], m_particles[i]))
            guide = i;
    }
    m_globalBest = m_particles[guide].position;

    // The rules are looked at once per Step, not once per particle.
    WithTerms(m_rules, [this](auto inertia, auto limited) {
        for (Particle& p : m_particles)
            MoveParticleAs<decltype(inertia)::value, decltype(limited)::value>(p);
    });
}

std::size_t CSwarm::ChooseGuide() const
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < m_particles.size(); ++i) {
        if (ReplacesGuide(m_particles[best], m_particles[i]))
            best = i;
    }
    return best;
}

float CSwarm::DistanceToTarget(const Particle& particle, const FloatVector& target) const
{
    double sum = 0.0;
    SquaredSums<0>(particle.position.data(), target.data(), 1,
                   static_cast<std::size_t>(m_dimensions), &sum);
    return DistanceFromSquared(sum);
}

void CSwarm::EvaluateParticle(Particle& particle) const
{
    TargetTable(m_targets, static_cast<std::size_t>(m_dimensions)).Evaluate(particle);
}

void CSwarm::MoveParticle(Particle& particle)
{
    WithTerms(m_rules, [this, &particle](auto inertia, auto limited) {
        MoveParticleAs<decltype(inertia)::value, decltype(limited)::value>(particle);
    });
}

template <bool Inertia, bool Limited>
void CSwarm::MoveParticleAs(Particle& particle)
{
    FloatVector& x = particle.position;
    FloatVector& previous = particle.previousPosition;
    // Without inertia the previous position is only written, so it is copied whole, as the
    // move always did; with it, each coordinate is read before it is overwritten.
    if constexpr (!Inertia)
        previous = x;
    const FloatVector& best = particle.bestPosition;
    const FloatVector& guide = m_globalBest;
    const double inertia = m_rules.inertia;
    const double cognitiveWeight = m_rules.cognitive;
    const double socialWeight = m_rules.social;
    const double limit = Limited ? *m_rules.maxSpeed : 0.0;
    for (std::int32_t i = 0; i < m_dimensions; ++i) {
        // The first draw always belongs to the guide's term, the second to the personal best's.
        const float social = static_cast<float>(socialWeight * m_random.UnitRandom());
        const double u = m_random.UnitRandom();
        const double xi = x[i];
        const double cognitive = cognitiveWeight * (u * (static_cast<double>(best[i]) - xi));
        const double toGuide = (static_cast<double>(guide[i]) - xi) * social;
        double step = cognitive + toGuide;
        if constexpr (Inertia) {
            step = step + inertia * (xi - static_cast<double>(previous[i]));
            previous[i] = x[i];
        }
        // Written with comparisons, not min and max, so that a NaN step stays NaN.
        if constexpr (Limited)
            step = (step > limit) ? limit : ((step < -limit) ? -limit : step);
        x[i] = static_cast<float>(step + xi);
    }
}

/*
 * Stores the ends of past moves in a ring of slots inside one flat float array. Record writes the
 * slot after m_newest, overwriting the oldest once the ring is full, and End finds a past end by
 * counting back through Slot. The array gets its size at the first Record, and m_kept says how
 * many slots hold real ends.
 */
#include "swarm/SwarmTrail.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

void CheckMoves(int moves)
{
    if (moves < 0 || moves > SwarmTrail::kMostMoves)
        throw std::invalid_argument("SwarmTrail: a trail of " + std::to_string(moves) +
                                    " moves; 0 to " + std::to_string(SwarmTrail::kMostMoves) +
                                    " are possible");
}

}  // namespace

SwarmTrail::SwarmTrail(int moves)
    : m_moves(moves)
{
    CheckMoves(moves);
}

void SwarmTrail::SetMoves(int moves)
{
    CheckMoves(moves);
    if (moves == m_moves)
        return;
    // Building the new trail aside means an allocation that throws leaves this one as it was.
    SwarmTrail resized(moves);
    resized.m_particles = m_particles;
    resized.m_dimensions = m_dimensions;
    // Going from 5 kept ends to 3 moves, backs 2, 1 and 0 land in slots 0, 1 and 2, and m_newest
    // becomes 2.
    resized.m_kept = std::min(m_kept, moves);
    if (resized.m_kept > 0) {
        const std::size_t slotSize = m_particles * m_dimensions;
        resized.m_ends.resize(static_cast<std::size_t>(moves) * slotSize);
        // Oldest first into slots 0, 1, ...: the newest lands in the last slot kept.
        for (int back = resized.m_kept - 1, slot = 0; back >= 0; --back, ++slot)
            std::copy_n(m_ends.begin() + static_cast<std::ptrdiff_t>(Slot(back) * slotSize), slotSize,
                        resized.m_ends.begin() + static_cast<std::ptrdiff_t>(slot * slotSize));
        resized.m_newest = static_cast<std::size_t>(resized.m_kept - 1);
    }
    *this = std::move(resized);
}

void SwarmTrail::Clear()
{
    m_kept = 0;
    m_newest = 0;
}

void SwarmTrail::Record(const std::vector<Particle>& particles)
{
    // This also guards the modulo by m_moves and the call to front() below.
    if (m_moves == 0 || particles.empty())
        return;
    const std::size_t dimensions = particles.front().position.size();
    if (particles.size() != m_particles || dimensions != m_dimensions) {
        m_particles = particles.size();
        m_dimensions = dimensions;
        m_ends.clear();
        Clear();
    }
    const std::size_t slotSize = m_particles * m_dimensions;
    if (m_ends.empty())
        m_ends.resize(static_cast<std::size_t>(m_moves) * slotSize);
    const std::size_t slot = m_kept == 0 ? 0 : (m_newest + 1) % static_cast<std::size_t>(m_moves);
    float* out = m_ends.data() + slot * slotSize;
    for (const Particle& particle : particles) {
        // A particle short of coordinates has no place to draw: its end is no number.
        const FloatVector& from = particle.previousPosition;
        // Writing exactly m_dimensions floats per particle, whatever its own length, keeps the
        // offsets End computes right.
        for (std::size_t i = 0; i < m_dimensions; ++i)
            *out++ = i < from.size() ? from[i] : std::numeric_limits<float>::quiet_NaN();
    }
    m_newest = slot;
    m_kept = std::min(m_kept + 1, m_moves);
}

std::size_t SwarmTrail::Slot(int back) const
{
    const auto moves = static_cast<std::size_t>(m_moves);
    // Adding moves before subtracting keeps the unsigned value from wrapping: with 3 moves, newest
    // 0 and back 1, the slot is (0 + 3 - 1) % 3 = 2.
    return (m_newest + moves - static_cast<std::size_t>(back)) % moves;
}

const float* SwarmTrail::End(std::size_t particle, int back) const
{
    // Nothing is range-checked. With 2 particles in 3 dimensions, particle 1 of slot 1 starts at
    // (1 * 2 + 1) * 3 = 9.
    return m_ends.data() + (Slot(back) * m_particles + particle) * m_dimensions;
}

std::uint64_t SwarmTrail::Bytes(std::uint64_t particles, std::uint64_t dimensions, int moves)
{
    return particles * dimensions * static_cast<std::uint64_t>(moves) * sizeof(float);
}

std::optional<std::string> TrailMovesProblem(const WholeInput& moves, std::string_view name)
{
    return WholeNumberProblem(moves, name, 0, SwarmTrail::kMostMoves);
}

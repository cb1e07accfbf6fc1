#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "swarm/InputValues.h"
#include "swarm/Particle.h"

// Where each particle has been: the ends of its last few moves, newest first, for drawing its
// path. A move ends where the view's animation of it ends, so after a Step the newest end is
// each particle's previous position (the view is then animating the move from there to its
// position). The trail keeps at most Moves() ends; older ones fall off as new ones come.
class SwarmTrail {
public:
    // Longer trails would be mostly black: each end fades towards the background by a step of
    // 1 / moves, and a hundred such steps are already below what 8-bit colour shows.
    static constexpr int kMostMoves = 100;

    // Throws std::invalid_argument for a length outside 0 to kMostMoves.
    explicit SwarmTrail(int moves = 0);

    int Moves() const { return m_moves; }
    // A new length, 0 to kMostMoves, keeping the newest ends that still fit.
    void SetMoves(int moves);
    void Clear();

    // The ends of the moves a Step just made: each particle's previous position, in as many
    // coordinates as the first particle has. A swarm of another size than the one recorded so
    // far starts the trail over; a swarm without particles (never reset) leaves it alone.
    void Record(const std::vector<Particle>& particles);

    int Kept() const { return m_kept; }
    std::size_t Particles() const { return m_particles; }
    std::size_t Dimensions() const { return m_dimensions; }
    // The coordinates (Dimensions() of them) of `particle`'s end `back` moves ago, 0 being the
    // newest; `back` below Kept().
    const float* End(std::size_t particle, int back) const;

    // The bytes a trail of this length keeps for a swarm of this size, at most.
    static std::uint64_t Bytes(std::uint64_t particles, std::uint64_t dimensions, int moves);

private:
    std::size_t Slot(int back) const;

    int m_moves = 0;
    int m_kept = 0;
    std::size_t m_newest = 0;  // slot of the newest end
    std::size_t m_particles = 0;
    std::size_t m_dimensions = 0;
    std::vector<float> m_ends;  // slot by slot, each all particles' coordinates in order
};

// Why `moves` is no trail length (a whole number from 0, no trail, to SwarmTrail::kMostMoves),
// in words that call it `name`, or nothing.
std::optional<std::string> TrailMovesProblem(const WholeInput& moves, std::string_view name);

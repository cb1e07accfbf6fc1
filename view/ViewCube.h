#pragma once

#include <array>
#include <cmath>

#include "swarm/Particle.h"

// The base view's camera (a 40-degree perspective, the eye 4 units in front of the origin,
// depth from 0.1 to 10) frames a cube of edge 2 centred on the origin, the program's own.
// A swarm in a cube of any other edge is drawn mapped into that cube, so that it fills the
// picture as the program's own does, with spheres, label offsets and the counter sized as
// in the program's cube; only where things are follows the swarm.
//
// The mapping is made on each coordinate, in double, rather than by a scale on a matrix:
// a scale would stretch the normals that lighting reads (GL does not renormalise them
// here), and 2 over the smallest positive float does not fit in a float, while each mapped
// coordinate of a point in the cube does. At edge 2 the factor is exactly 1, so every
// coordinate passes unchanged and the picture is the program's own, bit for bit.
class ViewCube {
public:
    static constexpr float kEdge = 2.0f;

    // An edge that is not a positive finite number leaves the coordinates as they are:
    // there is no cube to frame.
    explicit ViewCube(float spaceEdge)
        : m_factor(spaceEdge > 0.0f && std::isfinite(spaceEdge) ? kEdge / double(spaceEdge) : 1.0)
    {
    }

    // A coordinate of the swarm's cube (0 to its edge) in the view's (0 to kEdge).
    float operator()(float coordinate) const
    {
        return static_cast<float>(double(coordinate) * m_factor);
    }

    // The first three coordinates of a swarm's point; it must have them.
    std::array<float, 3> operator()(const FloatVector& point) const
    {
        return {(*this)(point[0]), (*this)(point[1]), (*this)(point[2])};
    }

private:
    double m_factor;
};

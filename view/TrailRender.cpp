// Drawing the particles' trails, and where a particle shows.

#include <GL/gl.h>

#include <cmath>

#include "view/CPSOView.h"
#include "view/ViewCube.h"

namespace {

bool Finite(const std::array<float, 3>& point)
{
    return std::isfinite(point[0]) && std::isfinite(point[1]) && std::isfinite(point[2]);
}

// The particles' own colour (their lit spheres' material), which a trail fades from.
constexpr GLfloat kTrailColour[3] = {0.5f, 0.5f, 1.0f};

}  // namespace

std::optional<std::array<float, 3>> CPSOView::DrawnPoint(const Particle& particle,
                                                         const ViewCube& toView) const
{
    if (particle.position.size() < 3 || particle.previousPosition.size() < 3)
        return std::nullopt;
    const float t = m_interp;
    const std::array<float, 3> p = toView(particle.position);
    const std::array<float, 3> q = toView(particle.previousPosition);
    const std::array<float, 3> at{p[0] * t + q[0] * (1.0f - t),
                                  p[1] * t + q[1] * (1.0f - t),
                                  p[2] * t + q[2] * (1.0f - t)};
    if (!Finite(at))
        return std::nullopt;
    return at;
}

void CPSOView::DrawTrails(const ViewCube& toView) const
{
    const int moves = m_trail.Moves();
    const int kept = m_trail.Kept();
    if (moves == 0 || kept == 0 || m_trail.Dimensions() < 3 ||
        m_trail.Particles() != m_swarm.m_particles.size())
        return;

    // A trail is light, not a solid: unlit, and with the scene's additive blending a colour
    // that fades to black fades into the background. Each end is one step of 1 / moves
    // darker than the one after it, so a trail's length shows in how far it fades.
    glDisable(GL_LIGHTING);
    auto shade = [moves](int age) {
        const GLfloat f = static_cast<GLfloat>(moves - age) / static_cast<GLfloat>(moves);
        glColor4f(kTrailColour[0] * f, kTrailColour[1] * f, kTrailColour[2] * f, 1.0f);
    };
    for (std::size_t k = 0; k < m_swarm.m_particles.size(); ++k) {
        // A point that is no finite number breaks the line there; the rest still shows.
        bool open = false;
        auto vertex = [&open](const std::optional<std::array<float, 3>>& point) {
            if (!point) {
                if (open)
                    glEnd();
                open = false;
                return false;
            }
            if (!open)
                glBegin(GL_LINE_STRIP);
            open = true;
            return true;
        };
        for (int back = kept - 1; back >= 0; --back) {
            const float* end = m_trail.End(k, back);
            const std::array<float, 3> point{toView(end[0]), toView(end[1]), toView(end[2])};
            if (vertex(Finite(point) ? std::optional(point) : std::nullopt)) {
                shade(back + 1);
                glVertex3f(point[0], point[1], point[2]);
            }
        }
        const std::optional<std::array<float, 3>> now = DrawnPoint(m_swarm.m_particles[k], toView);
        if (vertex(now)) {
            shade(0);
            glVertex3f((*now)[0], (*now)[1], (*now)[2]);
        }
        if (open)
            glEnd();
    }
    glEnable(GL_LIGHTING);
}

// Drawing one frame of the swarm view.

#include <GL/gl.h>

#include <array>
#include <optional>

#include "view/CPSOView.h"
#include "view/Labels.h"
#include "view/ViewCube.h"

void CPSOView::RenderGL()
{
    // Everything is drawn in the view's cube; the swarm's coordinates are mapped into it.
    const GLfloat e = ViewCube::kEdge;
    const ViewCube toView(m_swarm.m_spaceSize);

    // One degree per drawn frame, not per tick; 360 itself is never drawn.
    if (m_rotate)
        m_angle += 1.0f;
    if (m_angle >= 360.0f)
        m_angle = 0.0f;

    // Centre the cube, which spans 0 to e, on the origin and turn it about its vertical axis.
    const GLfloat h = e * -0.5f;
    glPushMatrix();
    glRotatef(m_angle, 0.0f, 1.0f, 0.0f);
    glTranslatef(h, h, h);

    glCallList(m_boxList);

    const GLfloat o = e * 0.01f;
    for (const FloatVector& target : m_swarm.m_targets) {
        if (target.size() < 4)  // three coordinates and the weight, or nothing to draw
            continue;
        const auto [x, y, z] = toView(target);
        const GLfloat w = target.back();

        glPushMatrix();
        glTranslatef(x, y, z);
        glScalef(w, w, w);
        glCallList(m_targetList);
        glPopMatrix();

        // The label sits in the rotated frame, so it travels with its target.
        DrawLabel(x + o, y + o, z, WeightLabel(w));
    }

    if (m_showTrails)
        DrawTrails(toView);

    for (const Particle& particle : m_swarm.m_particles) {
        const std::optional<std::array<GLfloat, 3>> at = DrawnPoint(particle, toView);
        // A swarm that diverged has particles nowhere: they are left out, not drawn as garbage.
        if (!at)
            continue;
        glPushMatrix();
        glTranslatef((*at)[0], (*at)[1], (*at)[2]);
        glCallList(m_particleList);
        glPopMatrix();
    }

    glPopMatrix();

    // The counter is anchored in the unrotated frame, at the cube's front lower-left corner
    // as it stands at angle 0, so it does not turn with the scene.
    DrawLabel(h, h, e * 0.5f, IterationLabel(m_swarm.m_iteration));
}

void CPSOView::DrawLabel(float x, float y, float z, const std::string& text)
{
    // Text is unlit. The colour comes first: the raster position takes the current one.
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRasterPos3f(x, y, z);
    DrawBitmapText(text);
    glEnable(GL_LIGHTING);
}

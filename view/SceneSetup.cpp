// The one-time GL set-up of the swarm view: the scene's state, the font, the first swarm,
// the animation timer and the three display lists every frame replays.

#include <GL/gl.h>
#include <GL/glu.h>

#include "view/CPSOView.h"
#include "view/SceneState.h"
#include "view/ViewCube.h"

namespace {

// Spheres and cube are recorded once: the geometry never changes, only where it is drawn.
constexpr GLint kSphereSlices = 16;
constexpr GLint kSphereStacks = 10;

// Records a sphere of the given radius, after its colour call, into a fresh list.
template <class SetColour>
std::uint32_t RecordSphere(double radius, SetColour setColour)
{
    const GLuint list = glGenLists(1);
    if (list == 0)  // no context, or no names left: nothing to record into
        return 0;
    GLUquadric* quadric = gluNewQuadric();  // GLU's defaults: filled, smooth, outward normals
    if (!quadric) {
        glDeleteLists(list, 1);
        return 0;
    }
    glNewList(list, GL_COMPILE);
    setColour();
    gluSphere(quadric, radius, kSphereSlices, kSphereStacks);
    glEndList();
    gluDeleteQuadric(quadric);
    return list;
}

}  // namespace

void CPSOView::SetupGL()
{
    SetSceneState();
    CreateBitmapFont("Arial", 20, true, false);

    ResetSwarm();

    // The animation plays as soon as the view exists.
    if (platform::Window* window = GetWindow())
        window->setTimer(kAnimationTimer, kAnimationPeriodMs);

    CreateTargetList();
    CreateParticleList();
    CreateBoxList();
}

// The lists are made for the view's cube: RenderGL maps the swarm's coordinates into it.
void CPSOView::CreateTargetList()
{
    const double edge = ViewCube::kEdge;
    m_targetList = RecordSphere(edge * 0.02, [] { glColor4f(1.0f, 0.0f, 0.0f, 0.5f); });
}

void CPSOView::CreateParticleList()
{
    const double edge = ViewCube::kEdge;
    m_particleList = RecordSphere(edge * 0.005, [] { glColor3f(0.5f, 0.5f, 1.0f); });
}

void CPSOView::CreateBoxList()
{
    const GLfloat e = ViewCube::kEdge;
    m_boxList = glGenLists(1);
    if (m_boxList == 0)
        return;
    glNewList(m_boxList, GL_COMPILE);
    glColor4f(0.5f, 0.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);  // the face at z = 0
    glVertex3f(0, 0, 0);
    glVertex3f(e, 0, 0);
    glVertex3f(e, e, 0);
    glVertex3f(0, e, 0);
    glEnd();
    glBegin(GL_LINE_LOOP);  // the face at z = e
    glVertex3f(0, 0, e);
    glVertex3f(e, 0, e);
    glVertex3f(e, e, e);
    glVertex3f(0, e, e);
    glEnd();
    glBegin(GL_LINES);  // the four edges that join them
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, e);
    glVertex3f(0, e, 0);
    glVertex3f(0, e, e);
    glVertex3f(e, e, 0);
    glVertex3f(e, e, e);
    glVertex3f(e, 0, 0);
    glVertex3f(e, 0, e);
    glEnd();
    glEndList();
}

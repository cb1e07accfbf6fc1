/*
 * Compiles the scene's shapes and glyphs into display lists, then replays them for each frame. The
 * constructor resets the swarm and nothing here steps it, so successive frames show the same
 * positions. SetUp must run with the context current before Draw, because Draw and Label call the
 * lists by the names it stores. Resize must also come before Draw, which changes only the
 * modelview matrix.
 */
#include "bare_scene.h"

#include <GL/glu.h>

#include <cstdio>
#include <cstring>

#include "platform/Fonts.h"
#include "view/SceneState.h"

namespace bench {
namespace {

// The colour and the tessellated vertices are recorded in the list, so the quadric can be deleted
// once the list is closed.
GLuint SphereList(double radius, bool target)
{
    const GLuint list = glGenLists(1);
    GLUquadric* quadric = gluNewQuadric();
    glNewList(list, GL_COMPILE);
    if (target)
        glColor4f(1.0f, 0.0f, 0.0f, 0.5f);
    else
        glColor3f(0.5f, 0.5f, 1.0f);
    gluSphere(quadric, radius, 16, 10);
    glEndList();
    gluDeleteQuadric(quadric);
    return list;
}

// Twelve edges: a loop at z = 0, a loop at z = e and four lines joining them. One corner is at the
// origin; Draw shifts the box to centre it.
GLuint BoxList(GLfloat e)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor4f(0.5f, 0.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3f(0, 0, 0), glVertex3f(e, 0, 0), glVertex3f(e, e, 0), glVertex3f(0, e, 0);
    glEnd();
    glBegin(GL_LINE_LOOP);
    glVertex3f(0, 0, e), glVertex3f(e, 0, e), glVertex3f(e, e, e), glVertex3f(0, e, e);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(0, 0, 0), glVertex3f(0, 0, e), glVertex3f(0, e, 0), glVertex3f(0, e, e);
    glVertex3f(e, e, 0), glVertex3f(e, e, e), glVertex3f(e, 0, 0), glVertex3f(e, 0, e);
    glEnd();
    glEndList();
    return list;
}

// The same glyphs the view's font is made of, one list per code from 0 to 126.
GLuint FontLists()
{
    platform::LogFont logFont;
    logFont.height = 20;
    logFont.weight = platform::FW_BOLD;
    logFont.faceName = "Arial";
    const auto font = platform::CreateFontIndirect(logFont);
    if (!font)
        return 0;
    const GLuint base = glGenLists(128);
    // Unpacking happens while a list is compiled, so byte-aligned rows must be set before the
    // loop; 4 is GL's default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static const GLubyte kNoBits = 0;
    for (int code = 0; code < 127; ++code) {
        platform::GlyphBitmap g;
        glNewList(base + code, GL_COMPILE);
        // A glyph without bits still needs glBitmap for its advance.
        if (font->glyph(code, g))
            glBitmap(g.width, g.height, g.originX, g.originY, g.advanceX, g.advanceY,
                     g.bits.empty() ? &kNoBits : g.bits.data());
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    return base;
}

}  // namespace

BareScene::BareScene()
{
    m_swarm.Reset();
}

bool BareScene::SetUp()
{
    SetSceneState();
    m_font = FontLists();
    const GLfloat e = m_swarm.m_spaceSize;
    m_targetList = SphereList(e * 0.02, true);
    m_particleList = SphereList(e * 0.005, false);
    m_boxList = BoxList(e);
    return m_font != 0 && glGetError() == GL_NO_ERROR;
}

void BareScene::Resize(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, static_cast<double>(width) / height, 0.1, 10.0);
    // The eye distance sits in the projection, leaving the modelview free to turn the scene about
    // its centre.
    glTranslatef(0, 0, -4);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void BareScene::Draw()
{
    const GLfloat e = m_swarm.m_spaceSize;
    const GLfloat h = e * -0.5f, o = e * 0.01f;
    // With t = 0 the blend below gives previousPosition; t = 1 would give position.
    const float angle = 0.0f, t = 0.0f;
    char label[32];

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotatef(angle, 0, 1, 0);
    glTranslatef(h, h, h);
    glCallList(m_boxList);
    for (const FloatVector& target : m_swarm.m_targets) {
        // The weight sets both size and label: 0.5 draws a half-size sphere marked 50.
        const GLfloat w = target[3];
        glPushMatrix();
        glTranslatef(target[0], target[1], target[2]);
        glScalef(w, w, w);
        glCallList(m_targetList);
        glPopMatrix();
        std::snprintf(label, sizeof label, "%d", static_cast<int>(w * 100.0f));
        Label(target[0] + o, target[1] + o, target[2], label);
    }
    for (const Particle& particle : m_swarm.m_particles) {
        const FloatVector& p = particle.position;
        const FloatVector& q = particle.previousPosition;
        glPushMatrix();
        glTranslatef(p[0] * t + q[0] * (1 - t), p[1] * t + q[1] * (1 - t),
                     p[2] * t + q[2] * (1 - t));
        glCallList(m_particleList);
        glPopMatrix();
    }
    glPopMatrix();
    std::snprintf(label, sizeof label, "Iteration %d", static_cast<int>(m_swarm.m_iteration));
    // The centring shift is popped by now, so h is given directly: for e = 2 this is (-1, -1, 1),
    // a box corner.
    Label(h, h, e * 0.5f, label);
}

void BareScene::Label(GLfloat x, GLfloat y, GLfloat z, const char* s)
{
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    // The raster position captures the current colour, so white must be set first.
    glRasterPos3f(x, y, z);
    // Each byte is added to the base: 'A' (65) calls list m_font + 65.
    glListBase(m_font);
    glCallLists(static_cast<GLsizei>(std::strlen(s)), GL_UNSIGNED_BYTE, s);
    glEnable(GL_LIGHTING);
}

}  // namespace bench

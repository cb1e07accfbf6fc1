// What a GL view does when its subclass changes nothing: 24-bit colour, a 16-bit depth
// buffer, double buffering, a perspective looking at the origin from 4 units away, and the
// three coordinate axes.
#include <GL/gl.h>
#include <GL/glu.h>

#include "glview/CGLView.h"

void CGLView::SelectVideoMode(int& colourMode, int& depthMode, int& doubleBuffer)
{
    colourMode = 2;
    depthMode = 0;
    doubleBuffer = 1;
}

void CGLView::SetupGL()
{
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
}

void CGLView::ResizeGL(int cx, int cy)
{
    glViewport(0, 0, cx, cy);
    // The eye shift goes into the projection, so the model-view matrix stays the
    // subclass's own; the push and pop keep it untouched across the mode switch.
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, m_aspect, 0.1, 10.0);
    glTranslatef(0.0f, 0.0f, -4.0f);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CGLView::RenderGL()
{
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);  glVertex3f(1.0f, 0.0f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);  glVertex3f(0.9f, 0.1f, 0.0f);
    glVertex3f(1.0f, 0.0f, 0.0f);  glVertex3f(0.9f, -0.1f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);  glVertex3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);  glVertex3f(0.1f, 0.9f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);  glVertex3f(-0.1f, 0.9f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);  glVertex3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, 1.0f);  glVertex3f(0.0f, 0.1f, 0.9f);
    glVertex3f(0.0f, 0.0f, 1.0f);  glVertex3f(0.0f, -0.1f, 0.9f);
    glEnd();
}

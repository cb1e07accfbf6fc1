#pragma once

// The swarm view's default scene drawn by hand with plain GL calls, in whatever context is
// current: the view's own scene state, its display lists, its projection, and per frame the same
// calls in the same order as its RenderGL, paused at the program's first swarm. The
// benchmarks set the view (view_bench) and the whole program (startup_bench) against it.
#include <GL/gl.h>

#include "swarm/Swarm.h"

namespace bench {

class BareScene {
public:
    // Resets the swarm from the generator's first state, as a fresh program's view does.
    BareScene();

    // The view's GL state, its font and its three display lists, made in the current context.
    // The glyphs come from platform::CreateFontIndirect: the caller installs a font factory
    // first. False when there is no font or GL reported an error.
    bool SetUp();

    // Viewport and projection for a drawable of this size, as the view's ResizeGL sets them.
    void Resize(int width, int height);

    // One frame: clear, then the scene. Presenting it is the caller's business.
    void Draw();

private:
    // White text at a point of the scene, unlit, as the view draws its labels.
    void Label(GLfloat x, GLfloat y, GLfloat z, const char* s);

    CSwarm m_swarm;
    GLuint m_font = 0, m_targetList = 0, m_particleList = 0, m_boxList = 0;
};

}  // namespace bench

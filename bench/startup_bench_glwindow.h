#pragma once

// The GL surface of the start-up baselines: a QWindow with an OpenGL surface, cleared and
// swapped once when first exposed, which then says so on standard output with the line
// Zarvex prints for its own first frame.
#include <cstdio>

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QWindow>

namespace startup_bench {

class GLWindow : public QWindow {
public:
    GLWindow()
    {
        setSurfaceType(QSurface::OpenGLSurface);
        QSurfaceFormat format;
        format.setDepthBufferSize(16);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        setFormat(format);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed() || m_drawn)
            return;
        if (!m_context) {
            m_context = new QOpenGLContext(this);
            m_context->setFormat(requestedFormat());
            if (!m_context->create())
                return;
        }
        if (!m_context->makeCurrent(this))
            return;
        QOpenGLFunctions* gl = m_context->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_context->swapBuffers(this);
        m_context->doneCurrent();
        m_drawn = true;
        std::printf("first frame drawn\n");
        std::fflush(stdout);
    }

private:
    QOpenGLContext* m_context = nullptr;
    bool m_drawn = false;
};

}  // namespace startup_bench

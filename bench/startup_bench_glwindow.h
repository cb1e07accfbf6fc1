#pragma once

// The GL surface of the start-up baselines: a QWindow with an OpenGL surface that draws its
// first frame when first exposed and then says so on standard output, with the line Zarvex
// prints for its own first frame. What a frame holds is the subclass's choice; this one only
// clears, and draws just that one frame.
#include <cstdio>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QSurfaceFormat>
#include <QVBoxLayout>
#include <QWidget>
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
    // With the context current, once before the first frame; false gives up drawing.
    virtual bool setUp() { return true; }

    // With the context current: one frame for a drawable of this size in device pixels.
    virtual void draw(int, int)
    {
        QOpenGLFunctions* gl = m_context->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Draws and presents a frame now; false when there is no context to draw with.
    bool drawFrame()
    {
        if (!isExposed() || !m_context || !m_context->makeCurrent(this))
            return false;
        const qreal ratio = devicePixelRatio();
        draw(qRound(width() * ratio), qRound(height() * ratio));
        m_context->swapBuffers(this);
        m_context->doneCurrent();
        return true;
    }

    bool drawn() const { return m_drawn; }

    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed() || m_drawn || m_failed)
            return;
        if (!m_context) {
            m_context = new QOpenGLContext(this);
            m_context->setFormat(requestedFormat());
            if (!m_context->create() || !m_context->makeCurrent(this) || !setUp()) {
                m_failed = true;
                return;
            }
            m_context->doneCurrent();
        }
        if (!drawFrame())
            return;
        m_drawn = true;
        std::printf("first frame drawn\n");
        std::fflush(stdout);
    }

private:
    QOpenGLContext* m_context = nullptr;
    bool m_drawn = false;
    bool m_failed = false;
};

// Shows the surface filling a top-level widget of the size Zarvex's main window takes.
inline void ShowInTopLevel(QWidget& top, QWindow* surface)
{
    auto* layout = new QVBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(surface, &top));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        top.resize(available.width() * 3 / 4, available.height() * 3 / 4);
    }
    top.show();
}

}  // namespace startup_bench

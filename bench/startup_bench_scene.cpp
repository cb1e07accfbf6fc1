// The least a Qt program does to show Zarvex's scene: the window of startup_bench_bare, whose
// GL surface draws the swarm view's default scene with plain GL calls (the font's glyphs come
// from the system's fonts through Qt, as Zarvex's do) and draws it again every 50 ms, as
// Zarvex's animation does. Against it, the start-up benchmark sees what Zarvex's program costs
// beyond the scene that it must draw.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "bare_scene.h"
#include "platform/qt/fonts/QtFonts.h"
#include "startup_bench_glwindow.h"

namespace {

class SceneWindow : public startup_bench::GLWindow {
public:
    SceneWindow()
    {
        // What Zarvex's view asks for: 5-6-5 colour, 16-bit depth, double-buffered, and the
        // fixed pipeline.
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setRedBufferSize(5);
        format.setGreenBufferSize(6);
        format.setBlueBufferSize(5);
        format.setAlphaBufferSize(0);
        format.setDepthBufferSize(16);
        format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
        setFormat(format);
        QObject::connect(&m_animation, &QTimer::timeout, this, [this] { drawFrame(); });
    }

protected:
    bool setUp() override
    {
        if (!m_scene.SetUp())
            return false;
        m_animation.start(50);
        return true;
    }

    void draw(int width, int height) override
    {
        if (width <= 0 || height <= 0)
            return;
        if (width != m_width || height != m_height) {
            m_scene.Resize(width, height);
            m_width = width;
            m_height = height;
        }
        m_scene.Draw();
    }

    void exposeEvent(QExposeEvent* event) override
    {
        if (drawn())
            drawFrame();
        else
            GLWindow::exposeEvent(event);
    }

private:
    bench::BareScene m_scene;
    QTimer m_animation;
    int m_width = 0, m_height = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::qt::InstallFontFactory();
    QWidget top;
    startup_bench::ShowInTopLevel(top, new SceneWindow);
    return QApplication::exec();
}

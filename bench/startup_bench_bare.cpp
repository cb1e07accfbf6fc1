// The least a Qt program with a GL surface does to show its first frame: a top-level widget
// of the size Zarvex's main window takes, holding a GL surface through a window container.
// The start-up benchmark sets Zarvex against it.
#include <QApplication>
#include <QWidget>

#include "startup_bench_glwindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget top;
    startup_bench::ShowInTopLevel(top, new startup_bench::GLWindow);
    return QApplication::exec();
}

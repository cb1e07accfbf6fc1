// The least a Qt program with a GL surface does to show its first frame: a top-level widget
// of the size Zarvex's main window takes, holding a GL surface through a window container.
// The start-up benchmark sets Zarvex against it.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "startup_bench_glwindow.h"


int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(QWidget::createWindowContainer(new startup_bench::GLWindow, &top));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableGeometry().size();
        top.resize(available.width() * 3 / 4, available.height() * 3 / 4);
    }
    top.show();
    return QApplication::exec();
}

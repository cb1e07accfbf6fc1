// A GL view on screen: CGLView's coordinate axes in a window of their own, on the Qt backend.
//
//   glview-demo                      shows the window until it is closed
//   glview-demo --seconds N          closes it after N seconds (1 to 3600)
//   glview-demo --screenshot FILE    saves what the window shows once drawn, then quits
#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

#include "glview/CGLView.h"
#include "platform/qt/MessageBoxSink.h"
#include "platform/qt/ViewWidget.h"
#include "platform/qt/ViewWindow.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("glview-demo");
    QApplication::setApplicationDisplayName("GL View");
    platform::qt::InstallMessageBoxSink();

    QCommandLineParser parser;
    parser.setApplicationDescription("Shows a GL view with its coordinate axes.");
    parser.addHelpOption();
    const QCommandLineOption screenshot("screenshot", "Save the drawn window to <file> and quit.",
                                        "file");
    parser.addOption(screenshot);
    const QCommandLineOption seconds("seconds", "Close the window after <n> seconds (1 to 3600).",
                                     "n");
    parser.addOption(seconds);
    parser.process(app);
    int closeAfter = 0;
    if (parser.isSet(seconds)) {
        bool whole = false;
        closeAfter = parser.value(seconds).toInt(&whole);
        if (!whole || closeAfter < 1 || closeAfter > 3600) {
            std::fprintf(stderr, "glview-demo: --seconds takes a whole number from 1 to 3600\n");
            return 2;
        }
    }

    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    layout->setContentsMargins(0, 0, 0, 0);
    platform::qt::ViewWidget* view =
        platform::qt::CreateViewWidget(std::make_unique<CGLView>(), &top);
    if (!view) {
        std::fprintf(stderr, "glview-demo: the view refused its window\n");
        return 1;
    }
    layout->addWidget(view);
    top.resize(480, 360);
    top.show();
    if (closeAfter > 0)
        QTimer::singleShot(closeAfter * 1000, &top, &QWidget::close);

    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        // Once the window is on screen and a few frames have been drawn.
        auto* poll = new QTimer(&app);
        int exposedTicks = 0;
        QObject::connect(poll, &QTimer::timeout, [&] {
            if (!view->viewWindow().isExposed() || ++exposedTicks < 10)
                return;
            poll->stop();
            const bool saved = top.screen()->grabWindow(top.winId()).save(file);
            if (!saved)
                std::fprintf(stderr, "glview-demo: cannot write %s\n", qPrintable(file));
            app.exit(saved ? 0 : 1);
        });
        poll->start(50);
    }
    return app.exec();
}

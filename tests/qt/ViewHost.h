#pragma once

#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/qt/ViewWidget.h"
#include "platform/qt/ViewWindow.h"

// A top-level widget with one view in it, placed by hand so that a test can give the view
// any size, none included.
struct ViewHost {
    std::unique_ptr<QWidget> top = std::make_unique<QWidget>();
    platform::qt::ViewWidget* widget = nullptr;

    // False when the view refused its window.
    bool create(platform::View& view)
    {
        widget = platform::qt::CreateViewWidget(view, top.get());
        return widget != nullptr;
    }

    platform::qt::ViewWindow& window() const { return widget->viewWindow(); }

    // Shows the view at the given size and waits until it is on screen.
    bool show(int width = 200, int height = 150)
    {
        top->resize(std::max(width, 50), std::max(height, 50));
        widget->setGeometry(0, 0, width, height);
        top->show();
        return QTest::qWaitForWindowExposed(&window());
    }

    // Both: the view's window made and on screen.
    bool open(platform::View& view, int width = 200, int height = 150)
    {
        return create(view) && show(width, height);
    }
};

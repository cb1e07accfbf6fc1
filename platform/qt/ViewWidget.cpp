/*
 * Embeds a view's native window in a widget and ties the view's attachment to that widget's life.
 * CreateViewWidget asks the view for its creation parameters, builds and sizes the widget, then
 * attaches the view through createView. Later resizes are passed on in device pixels.
 */
#include "platform/qt/ViewWidget.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "platform/WindowClass.h"
#include "platform/qt/ViewWindow.h"

namespace platform::qt {

ViewWidget::ViewWidget(View& view, QWidget* parent)
    : QWidget(parent), m_window(new ViewWindow(view))
{
    m_container = QWidget::createWindowContainer(m_window, this);
    m_container->setGeometry(rect());
}

ViewWidget::~ViewWidget()
{
    // The container destroys the native window before it deletes the QWindow; the view
    // must say goodbye before either.
    m_window->destroyView();
    // The owned view is deleted while the ViewWindow still exists: m_container is a child widget,
    // deleted later by the QWidget base destructor.
    m_ownedView.reset();
}

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
    // Widget sizes are logical: at a ratio of 1.5, a width of 101 is reported as 152 device
    // pixels.
    const qreal ratio = devicePixelRatioF();
    m_window->setClientSize(static_cast<int>(std::lround(width() * ratio)),
                            static_cast<int>(std::lround(height() * ratio)));
}

ViewWidget* CreateViewWidget(View& view, QWidget* parent)
{
    CreateStruct cs;
    if (!view.PreCreateWindow(cs))
        return nullptr;
    if (!GetClassInfo(cs.className, nullptr))
        return nullptr;

    // The constructor is private, so make_unique cannot reach it. Holding the widget here deletes
    // it, window included, if createView fails.
    std::unique_ptr<ViewWidget> widget(new ViewWidget(view, parent));
    const qreal ratio = widget->devicePixelRatioF();
    widget->resize(static_cast<int>(std::lround(std::max(cs.cx, 0) / ratio)),
                   static_cast<int>(std::lround(std::max(cs.cy, 0) / ratio)));
    if (!(cs.style & WS_VISIBLE))
        widget->hide();
    if (!widget->m_window->createView(cs))
        return nullptr;
    return widget.release();
}

ViewWidget* CreateViewWidget(std::unique_ptr<View> view, QWidget* parent)
{
    if (!view)
        return nullptr;
    ViewWidget* widget = CreateViewWidget(*view, parent);
    // Until this move the parameter owns the view, so after a failed creation the view is deleted
    // later than the widget that referred to it.
    if (widget)
        widget->m_ownedView = std::move(view);
    return widget;
}

}  // namespace platform::qt

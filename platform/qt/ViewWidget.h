#pragma once

#include <QWidget>

#include <memory>

#include "platform/View.h"

// Where a view joins a widget tree: a widget holding the view's ViewWindow through
// QWidget::createWindowContainer. The widget sees the window through from the view's
// creation to its OnDestroy, while the native window still exists.
namespace platform::qt {

class ViewWindow;

class ViewWidget final : public QWidget {
public:
    ~ViewWidget() override;  // the view's OnDestroy, then the window goes

    ViewWindow& viewWindow() const { return *m_window; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend ViewWidget* CreateViewWidget(View& view, QWidget* parent);
    friend ViewWidget* CreateViewWidget(std::unique_ptr<View> view, QWidget* parent);
    ViewWidget(View& view, QWidget* parent);

    std::unique_ptr<View> m_ownedView;
    ViewWindow* m_window;  // owned by m_container
    QWidget* m_container;
};

// Creates the view's window, in the order a view expects: PreCreateWindow, the window, the
// view attached, OnCreate, then OnSize with the creation size (zero by zero), all before
// anything is shown. Null when the view refuses the window: PreCreateWindow returns false,
// names a window class that is not registered, or OnCreate returns -1 (OnDestroy has then
// run and the view is detached). A ResourceException from PreCreateWindow passes through.
// The view must outlive the widget.
ViewWidget* CreateViewWidget(View& view, QWidget* parent = nullptr);

// The same, with the widget owning the view: it deletes the view once the view's window is
// gone, or at once when creation fails.
ViewWidget* CreateViewWidget(std::unique_ptr<View> view, QWidget* parent = nullptr);

}  // namespace platform::qt

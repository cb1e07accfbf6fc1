/*
 * Puts a platform view into a frame's parent widget and hands the frame one object for both. The
 * factory passes the view into a new widget, then wraps the two; commands go to the view, display
 * to the widget.
 */
#include "app/shell/PlatformView.h"

#include <QPointer>

#include "app/shell/ViewCreation.h"
#include "app/shell/qt/QtTypes.h"
#include "platform/qt/ViewWidget.h"

namespace shell {

namespace {

class PlatformHostedView : public HostedView {
public:
    PlatformHostedView(platform::View& view, QWidget* widget) : m_view(view), m_widget(widget) {}
    // The widget owns the view: deleting it ends the view's window, then the view.
    ~PlatformHostedView() override { delete m_widget.data(); }

    platform::CommandTarget& Target() override { return m_view; }
    NativeWindow Window() override { return FromQt(m_widget.data()); }

private:
    platform::View& m_view;
    QPointer<QWidget> m_widget;
};

}  // namespace

std::unique_ptr<HostedView> HostPlatformView(std::unique_ptr<platform::View> view, NativeWindow parent)
{
    // Taken before the move empties the pointer; the view itself stays at the same address under
    // its new owner.
    platform::View& target = *view;
    QWidget* widget = CreatingViewWindow(
        [&]() -> QWidget* { return platform::qt::CreateViewWidget(std::move(view), ToQt(parent)); });
    if (!widget)
        return nullptr;
    return std::make_unique<PlatformHostedView>(target, widget);
}

}  // namespace shell

#pragma once

#include <QWindow>

#include <memory>

#include "platform/View.h"
#include "platform/Window.h"
#include "platform/qt/WindowTimers.h"

// A view's window on screen: a QWindow with an OpenGL surface that delivers the window's
// messages to its platform::View. ViewWidget puts it into a widget tree; the window does not
// know how big its container is, so the container tells it (X has no windows of no size).
namespace platform::qt {

class WindowSurface;

class ViewWindow final : public QWindow, public platform::Window {
public:
    explicit ViewWindow(View& view);
    ~ViewWindow() override;  // tears the view down if that has not happened yet

    // Attaches the view and runs its OnCreate, then reports the creation size to OnSize.
    // False when OnCreate abandons the window; the view has then been through OnDestroy and
    // is detached again.
    bool createView(const CreateStruct& cs);
    // OnDestroy while the native window still exists, then the timers stop and the view is
    // detached. Runs when the native window is about to be destroyed, or earlier when asked;
    // later calls do nothing. A window once destroyed does not take its view back.
    void destroyView();
    bool hasView() const { return m_view != nullptr; }

    // The client area's size in device pixels, as the container lays it out. OnSize hears of
    // every change, a size of zero included.
    void setClientSize(int width, int height);
    int clientWidth() const { return m_clientWidth; }
    int clientHeight() const { return m_clientHeight; }
    double pixelRatio() const override { return devicePixelRatio(); }

    // The view's timers, each tick posted to the window.
    void setTimer(unsigned id, unsigned milliseconds) override;
    void killTimer(unsigned id) override;
    const WindowTimers& timers() const { return m_timers; }

    // Painting: a paint asked for waits for Qt's next update request; redrawNow paints at
    // once. The device context is the window's GL surface.
    std::unique_ptr<DeviceContext> getDC() override;
    void invalidate(bool erase) override;
    void redrawNow() override;
    void setCursor(Cursor cursor) override;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    void paint();
    void offerCursor(unsigned message);
    View* m_pending;            // the view until createView attaches it
    View* m_view = nullptr;     // while attached
    std::shared_ptr<WindowSurface> m_surface;
    WindowTimers m_timers;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_sizeReported = false;
    bool m_dirty = false;
    bool m_erasePending = false;
    bool m_painting = false;
};

}  // namespace platform::qt

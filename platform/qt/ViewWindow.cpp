#include "platform/qt/ViewWindow.h"

#include <QCursor>
#include <QExposeEvent>
#include <QMouseEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/MessageBox.h"
#include "platform/qt/WindowSurface.h"

namespace platform::qt {
namespace {

// What the window system says when it asks a view for its cursor: the pointer is in the
// client area, and which mouse message is on its way.
constexpr unsigned kHitClient = 1;
constexpr unsigned kMouseMove = 0x0200;
constexpr unsigned kLeftButtonDown = 0x0201;
constexpr unsigned kLeftButtonUp = 0x0202;
constexpr unsigned kRightButtonDown = 0x0204;
constexpr unsigned kRightButtonUp = 0x0205;
constexpr unsigned kMiddleButtonDown = 0x0207;
constexpr unsigned kMiddleButtonUp = 0x0208;

unsigned ButtonMessage(const QMouseEvent& event, bool down)
{
    switch (event.button()) {
    case Qt::RightButton: return down ? kRightButtonDown : kRightButtonUp;
    case Qt::MiddleButton: return down ? kMiddleButtonDown : kMiddleButtonUp;
    default: return down ? kLeftButtonDown : kLeftButtonUp;
    }
}

Qt::CursorShape CursorShape(Cursor cursor)
{
    switch (cursor) {
    case Cursor::SizeAll: return Qt::SizeAllCursor;
    case Cursor::Arrow: break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

ViewWindow::ViewWindow(View& view)
    : m_pending(&view),
      m_surface(std::make_shared<WindowSurface>(*this)),
      m_timers(*this, [this](unsigned id) {
          if (m_view)
              ReportingErrors([&] { m_view->OnTimer(id); });
      })
{
    setSurfaceType(QSurface::OpenGLSurface);
}

ViewWindow::~ViewWindow() { destroyView(); }

bool ViewWindow::createView(const CreateStruct& cs)
{
    if (m_view || !m_pending)
        return false;
    View& view = *std::exchange(m_pending, nullptr);
    m_clientWidth = std::max(cs.cx, 0);
    m_clientHeight = std::max(cs.cy, 0);
    m_view = &view;
    view.AttachWindow(this);

    // A handler that throws abandons the window, as -1 would.
    int created = -1;
    ReportingErrors([&] { created = view.OnCreate(cs); });
    if (created == -1 || m_view != &view) {
        destroyView();
        return false;
    }
    // The size the window was made with, zero included, reaches the view once it exists.
    m_sizeReported = true;
    ReportingErrors([&] { view.OnSize(SIZE_RESTORED, m_clientWidth, m_clientHeight); });
    return m_view == &view;
}

void ViewWindow::destroyView()
{
    // Taken first, so that nothing the view does while it goes (a box, a native window
    // destroyed along the way) paints, ticks or ends it a second time.
    View* view = std::exchange(m_view, nullptr);
    if (!view)
        return;
    ReportingErrors([&] { view->OnDestroy(); });
    m_timers.killAll();
    view->DetachWindow();
    m_surface->releaseSurface();
}

void ViewWindow::setClientSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (m_sizeReported && width == m_clientWidth && height == m_clientHeight)
        return;
    m_clientWidth = width;
    m_clientHeight = height;
    if (!m_view)
        return;
    m_sizeReported = true;
    ReportingErrors([&] { m_view->OnSize(SIZE_RESTORED, width, height); });
}

std::unique_ptr<DeviceContext> ViewWindow::getDC() { return MakeDeviceContext(m_surface); }

void ViewWindow::setTimer(unsigned id, unsigned milliseconds) { m_timers.set(id, milliseconds); }

void ViewWindow::killTimer(unsigned id) { m_timers.kill(id); }

void ViewWindow::invalidate(bool erase)
{
    m_dirty = true;
    m_erasePending = m_erasePending || erase;
    requestUpdate();
}

void ViewWindow::redrawNow()
{
    m_dirty = true;
    m_erasePending = true;
    paint();
}

void ViewWindow::setCursor(Cursor cursor) { QWindow::setCursor(QCursor(CursorShape(cursor))); }

bool ViewWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::UpdateRequest:
        paint();
        return true;
    case QEvent::Paint:
        // Platforms that repaint exposed windows this way mean the same as an expose.
        m_dirty = true;
        m_erasePending = true;
        paint();
        return true;
    case QEvent::Enter:
    case QEvent::MouseMove:
        offerCursor(kMouseMove);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        offerCursor(ButtonMessage(static_cast<QMouseEvent&>(*event), true));
        break;
    case QEvent::MouseButtonRelease:
        offerCursor(ButtonMessage(static_cast<QMouseEvent&>(*event), false));
        break;
    case QEvent::PlatformSurface:
        // The native window goes with its top-level's (a top-level widget being deleted
        // destroys its windows before its children): that is where the view's window ends.
        if (static_cast<QPlatformSurfaceEvent&>(*event).surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            destroyView();
            m_surface->releaseSurface();
        }
        break;
    default:
        break;
    }
    return QWindow::event(event);
}

void ViewWindow::exposeEvent(QExposeEvent*)
{
    if (!isExposed())
        return;
    m_dirty = true;
    m_erasePending = true;
    paint();
}

void ViewWindow::paint()
{
    if (!m_view || !m_dirty || !isExposed())
        return;
    // A paint asked for while one runs (from a modal box the view opened while drawing)
    // waits for it to end: drawing into a frame that is half drawn helps no one.
    if (m_painting)
        return;
    m_painting = true;
    m_dirty = false;
    const bool erase = std::exchange(m_erasePending, false);
    const QPointer<ViewWindow> alive(this);
    if (erase)
        ReportingErrors([&] { m_view->OnEraseBkgnd(); });
    if (alive && m_view)
        ReportingErrors([&] { m_view->OnDraw(); });
    if (!alive)
        return;
    m_painting = false;
    if (m_dirty)
        requestUpdate();
}

void ViewWindow::offerCursor(unsigned message)
{
    if (!m_view)
        return;
    bool set = false;
    ReportingErrors([&] { set = m_view->OnSetCursor(kHitClient, message); });
    if (!set)
        QWindow::setCursor(QCursor(Qt::ArrowCursor));
}

}  // namespace platform::qt

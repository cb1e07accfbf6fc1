/*
 * Plays the window system for one View, turning direct calls into the messages a real window would
 * deliver. create() attaches the view and leaves a paint pending; invalidate() only sets flags,
 * and processPaint() or redrawNow() turns them into erase and draw calls. Nearly everything
 * depends on m_created: outside the span from create() to destroy(), timers, paints and cursor
 * messages are refused or ignored.
 */
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>

namespace platform::headless {

HeadlessWindow::HeadlessWindow(View& view, int width, int height, FailurePlan plan)
    : m_view(view),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_surface(std::make_shared<HeadlessSurface>(m_width, m_height, std::move(plan)))
{
}

HeadlessWindow::~HeadlessWindow() { destroy(); }

bool HeadlessWindow::create()
{
    if (m_created)
        return true;
    CreateStruct cs;
    cs.cx = m_width;
    cs.cy = m_height;
    if (!m_view.PreCreateWindow(cs))
        return false;
    if (!GetClassInfo(cs.className, nullptr))
        return false;
    m_createStruct = cs;
    // The view may have changed the size in PreCreateWindow. The surface follows before the view
    // is attached, so OnCreate already finds the final size.
    if (cs.cx != m_width || cs.cy != m_height) {
        m_width = std::max(cs.cx, 0);
        m_height = std::max(cs.cy, 0);
        m_surface->resize(m_width, m_height);
    }

    // Attached and marked as created before OnCreate, because setTimer and invalidate do nothing
    // on a window that is not created, and destroy() would return early if OnCreate refused.
    m_view.AttachWindow(this);
    m_created = true;
    if (m_view.OnCreate(cs) == -1) {
        // The window system takes a refused window down again: the view hears of it.
        destroy();
        return false;
    }
    m_view.OnSize(SIZE_RESTORED, m_width, m_height);
    m_paintPending = true;
    m_erasePending = true;
    return true;
}

void HeadlessWindow::destroy()
{
    if (!m_created)
        return;
    // The view is told first, while it is still attached and any pbuffer still exists, so it can
    // make its context current to clean up.
    m_view.OnDestroy();
    m_view.DetachWindow();
    m_created = false;
    m_timers.clear();
    m_paintPending = false;
    m_erasePending = false;
    m_surface->release();
}

void HeadlessWindow::resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_surface->resize(m_width, m_height);
    if (m_created)
        m_view.OnSize(SIZE_RESTORED, m_width, m_height);
}

bool HeadlessWindow::fireTimer(unsigned id)
{
    if (!m_created || !m_timers.contains(id))
        return false;
    // OnTimer may kill the timer it is called for; the next fireTimer then returns false.
    m_view.OnTimer(id);
    return true;
}

bool HeadlessWindow::processPaint()
{
    if (!m_created || !m_paintPending)
        return false;
    // The paint validates the window before the view draws, so a paint asked for while the
    // view draws is a new one.
    const bool erase = m_erasePending;
    m_paintPending = false;
    m_erasePending = false;
    if (erase)
        m_view.OnEraseBkgnd();
    ++m_drawCount;
    m_view.OnDraw();
    return true;
}

bool HeadlessWindow::setCursorMessage(unsigned hitTest, unsigned message)
{
    if (!m_created)
        return false;
    const bool handled = m_view.OnSetCursor(hitTest, message);
    if (!handled)
        setCursor(Cursor::Arrow);
    return handled;
}

std::unique_ptr<DeviceContext> HeadlessWindow::getDC()
{
    // Each handle shares ownership of the surface and may outlive this window.
    return std::make_unique<HeadlessDeviceContext>(m_surface);
}

void HeadlessWindow::setTimer(unsigned id, unsigned milliseconds)
{
    if (m_created)
        m_timers[id] = milliseconds;
}

void HeadlessWindow::killTimer(unsigned id) { m_timers.erase(id); }

void HeadlessWindow::invalidate(bool erase)
{
    // Counts requests made before creation or after destruction too, though those schedule no
    // paint.
    ++m_invalidateCount;
    if (!m_created)
        return;
    m_paintPending = true;
    // An erase request sticks until the paint: invalidate(true) followed by invalidate(false)
    // still erases.
    m_erasePending = m_erasePending || erase;
}

void HeadlessWindow::redrawNow()
{
    if (!m_created)
        return;
    m_paintPending = true;
    m_erasePending = true;
    processPaint();
}

void HeadlessWindow::setCursor(Cursor cursor)
{
    ++m_cursorSets;
    m_cursor = cursor;
}

}  // namespace platform::headless

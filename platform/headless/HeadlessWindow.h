#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/View.h"
#include "platform/Window.h"
#include "platform/headless/FailurePlan.h"
#include "platform/headless/Frame.h"
#include "platform/headless/HeadlessSurface.h"

// A window without a screen: it hosts a View, gives it a device context on an EGL pbuffer
// (Mesa's surfaceless platform, no X server), and delivers the window messages only when a
// test or tool says so. Timers are recorded, never run on their own: fireTimer delivers an
// expiry, so animation clocks step exactly as far as the caller wants.
//
// Declare the view before the window, so that the window (and with it OnDestroy) goes first:
//
//     MyView view;
//     platform::headless::HeadlessWindow window(view, 320, 240);
//     ASSERT_TRUE(window.create());
//     window.redrawNow();                  // erase + OnDraw, now
//     Frame frame = window.readPixels();   // what the last swap presented
namespace platform::headless {

class HeadlessWindow final : public Window {
public:
    HeadlessWindow(View& view, int width, int height, FailurePlan plan = {});
    ~HeadlessWindow() override;  // destroys the window if it exists
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // PreCreateWindow (a ResourceException passes through), attach, OnCreate, then
    // OnSize(SIZE_RESTORED, width, height) and a pending paint, as a newly shown window
    // gets. False when the view refuses in PreCreateWindow, the request names no registered
    // class, or OnCreate returns -1 (the view then gets OnDestroy and is detached).
    bool create();
    // OnDestroy, then the view is detached and the pbuffer released. Safe to repeat.
    void destroy();
    bool created() const { return m_created; }

    // A new pbuffer of the new size, then OnSize(SIZE_RESTORED, width, height).
    void resize(int width, int height);
    int clientWidth() const { return m_width; }
    int clientHeight() const { return m_height; }
    // 1 unless a test plays a scaled screen; the pbuffer's size is in device pixels either way.
    double pixelRatio() const override { return m_pixelRatio; }
    void setPixelRatio(double ratio) { m_pixelRatio = ratio; }

    // The view's timers are kept, not run: fireTimer delivers one expiry of timer id to the
    // view's OnTimer; false (and nothing delivered) when no such timer is set.
    void setTimer(unsigned id, unsigned milliseconds) override;
    void killTimer(unsigned id) override;
    bool fireTimer(unsigned id);
    // The timers set now: id to period in milliseconds.
    const std::map<unsigned, unsigned>& timers() const { return m_timers; }

    // A paint asked for waits until processPaint, or until redrawNow runs it at once.
    void invalidate(bool erase) override;
    void redrawNow() override;
    bool paintPending() const { return m_paintPending; }
    // Runs a pending paint: OnEraseBkgnd when an erase was asked for, then OnDraw.
    // False when no paint was pending.
    bool processPaint();
    int invalidateCount() const { return m_invalidateCount; }
    int drawCount() const { return m_drawCount; }  // OnDraw calls this window made

    // A WM_SETCURSOR: the view's OnSetCursor, and the arrow when it sets no cursor itself.
    bool setCursorMessage(unsigned hitTest, unsigned message);
    void setCursor(Cursor cursor) override;
    std::optional<Cursor> cursor() const { return m_cursor; }
    int cursorSets() const { return m_cursorSets; }

    // A device context on the pbuffer, and the frame the last swapBuffers presented (all zero
    // before any), sized as the window.
    std::unique_ptr<DeviceContext> getDC() override;
    Frame readPixels() const { return m_surface->lastFrame(); }
    // The device context's record, and the palette selected into it now. Both outlive
    // destroy(), so teardown can be checked.
    const DeviceContextLog& dcLog() const { return m_surface->log(); }
    const Palette* selectedPalette() const { return m_surface->selectedPalette(); }
    // Failures may be switched on or off at any time.
    FailurePlan& failures() { return m_surface->failures(); }
    // The request as the view left it in PreCreateWindow.
    const CreateStruct& createStruct() const { return m_createStruct; }

private:
    View& m_view;
    int m_width;
    int m_height;
    double m_pixelRatio = 1.0;
    std::shared_ptr<HeadlessSurface> m_surface;
    CreateStruct m_createStruct;
    bool m_created = false;
    std::map<unsigned, unsigned> m_timers;
    bool m_paintPending = false;
    bool m_erasePending = false;
    int m_invalidateCount = 0;
    int m_drawCount = 0;
    std::optional<Cursor> m_cursor;
    int m_cursorSets = 0;
};

}  // namespace platform::headless

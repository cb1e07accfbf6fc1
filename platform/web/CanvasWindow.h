#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/View.h"
#include "platform/Window.h"

// A view's window in the browser: a canvas of the page, sized to the element's CSS size times
// devicePixelRatio so that the view draws in device pixels; timers on the page's own
// intervals, which keep to their period, never catch up and stand while the page is hidden;
// the cursor as the canvas's CSS cursor. Everything runs on the page's one thread.
//
//     MyView view;                                       // declared before the window
//     platform::web::CanvasWindow window(view, "#view");
//     if (!window.create(request)) ...
namespace platform::web {

class CanvasWindow final : public Window {
public:
    // `selector` names the canvas element, as "#id".
    CanvasWindow(View& view, std::string selector);
    ~CanvasWindow() override;  // destroys the window if it still exists
    CanvasWindow(const CanvasWindow&) = delete;
    CanvasWindow& operator=(const CanvasWindow&) = delete;

    // The view's PreCreateWindow, then OnCreate and OnSize with the canvas's size. False when
    // the view refuses, its class is not registered, or OnCreate returns -1 (the view has then
    // had OnDestroy).
    bool create(CreateStruct request);
    // The view's OnDestroy, then its timers go and it is detached.
    void destroy();
    bool created() const { return m_created; }

    // Takes the canvas's CSS size again (after the page's layout changed) and tells the view.
    void fitToPage();
    int clientWidth() const { return m_width; }
    int clientHeight() const { return m_height; }
    double pixelRatio() const override { return m_ratio; }

    // The view's timers are the page's intervals; whether one of this id runs.
    void setTimer(unsigned id, unsigned milliseconds) override;
    void killTimer(unsigned id) override;
    bool hasTimer(unsigned id) const { return m_timers.count(id) != 0; }

    // Painting: a paint asked for comes with the browser's next animation frame; redrawNow
    // paints at once. The device context is the canvas's WebGL context.
    std::unique_ptr<DeviceContext> getDC() override;
    void invalidate(bool erase) override;
    void redrawNow() override;
    void setCursor(Cursor cursor) override;

    // An interval of the page has fired: the timer it belongs to ticks, if it still exists.
    static void OnInterval(int key);

private:
    struct Timer;
    static std::map<int, Timer*>& Intervals();
    static int OnFrame(double time, void* window);  // EM_BOOL

    View& m_view;
    std::string m_selector;
    bool m_created = false;
    bool m_framePending = false;
    int m_width = 0;
    int m_height = 0;
    double m_ratio = 1.0;
    std::map<unsigned, std::unique_ptr<Timer>> m_timers;
};

}  // namespace platform::web

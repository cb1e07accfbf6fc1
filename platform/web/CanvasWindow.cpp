#include "platform/web/CanvasWindow.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <utility>

#include "platform/web/CanvasDeviceContext.h"

namespace platform::web {
namespace {

constexpr unsigned kHitClient = 1;  // the hit-test code of a window's client area

// The page's intervals, each by a key of ours. An interval reaches its timer only through
// the key, so one that fires after its timer was killed finds nothing and does nothing,
// whatever ids the browser's own timers use.
//
// Each task of an interval runs one tick, and ticks keep to the period: the ticks that fell
// due while an earlier one still ran, or while the page was busy, come as one, as soon as it
// can, never as a burst of late ones in a row. While the page is hidden the clock stands;
// shown again, it goes on one period later from where it stood.
// clang-format off
EM_JS(void, StartInterval, (int key, unsigned milliseconds), {
    let intervals = Module.zarvexIntervals;
    if (!intervals) {
        intervals = Module.zarvexIntervals = new Map();
        document.addEventListener('visibilitychange', () => {
            for (const interval of intervals.values()) {
                clearTimeout(interval.handle);
                interval.handle = 0;
                if (!document.hidden) interval.arm(performance.now());
            }
        });
    }
    const interval = { handle: 0, due: 0 };
    const fire = () => {
        interval.handle = 0;
        if (document.hidden) return;
        // A late tick stands for all that fell due: the next comes a period after it.
        interval.due = Math.max(interval.due, performance.now());
        Module._platform_web_interval(key);
        // The tick may have killed its own timer, or set it again under another key.
        if (intervals.get(key) === interval) interval.arm(interval.due);
    };
    interval.arm = (from) => {
        const now = performance.now();
        interval.due = Math.max(from + milliseconds, now);
        interval.handle = setTimeout(fire, interval.due - now);
    };
    intervals.set(key, interval);
    if (!document.hidden) interval.arm(performance.now());
});
EM_JS(void, StopInterval, (int key), {
    const intervals = Module.zarvexIntervals;
    if (intervals && intervals.has(key)) {
        clearTimeout(intervals.get(key).handle);
        intervals.delete(key);
    }
});
// clang-format on

// Device pixels per CSS pixel, as the page has it now.
double DevicePixelRatio()
{
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

}  // namespace

struct CanvasWindow::Timer {
    CanvasWindow* window;
    unsigned id;
    int key;  // the page's name for its interval
};

CanvasWindow::CanvasWindow(View& view, std::string selector)
    : m_view(view), m_selector(std::move(selector))
{
}

CanvasWindow::~CanvasWindow() { destroy(); }

bool CanvasWindow::create(CreateStruct request)
{
    if (m_created)
        return false;
    if (!m_view.PreCreateWindow(request) || !GetClassInfo(request.className, nullptr))
        return false;
    m_view.AttachWindow(this);
    m_created = true;
    // The view makes its fonts as it is created, in device pixels by this ratio.
    m_ratio = DevicePixelRatio();
    if (m_view.OnCreate(request) == -1) {
        destroy();
        return false;
    }
    fitToPage();
    // The pointer is over the canvas whenever it is over the view: one setting lasts.
    m_view.OnSetCursor(kHitClient, 0);
    return true;
}

void CanvasWindow::destroy()
{
    if (!m_created)
        return;
    m_view.OnDestroy();
    while (!m_timers.empty())
        killTimer(m_timers.begin()->first);
    m_created = false;
    m_view.DetachWindow();
}

void CanvasWindow::fitToPage()
{
    if (!m_created)
        return;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(m_selector.c_str(), &cssWidth, &cssHeight);
    m_ratio = DevicePixelRatio();
    const int width = static_cast<int>(std::lround(cssWidth * m_ratio));
    const int height = static_cast<int>(std::lround(cssHeight * m_ratio));
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    emscripten_set_canvas_element_size(m_selector.c_str(), width, height);
    m_view.OnSize(SIZE_RESTORED, width, height);
}

std::unique_ptr<DeviceContext> CanvasWindow::getDC()
{
    if (!m_created)
        return nullptr;
    return std::make_unique<CanvasDeviceContext>(m_selector);
}

std::map<int, CanvasWindow::Timer*>& CanvasWindow::Intervals()
{
    static std::map<int, Timer*> intervals;
    return intervals;
}

void CanvasWindow::OnInterval(int key)
{
    const auto it = Intervals().find(key);
    if (it != Intervals().end())
        it->second->window->m_view.OnTimer(it->second->id);
}

void CanvasWindow::setTimer(unsigned id, unsigned milliseconds)
{
    if (!m_created)
        return;
    killTimer(id);
    static int s_lastKey = 0;
    auto timer = std::make_unique<Timer>(Timer{this, id, ++s_lastKey});
    Intervals()[timer->key] = timer.get();
    StartInterval(timer->key, milliseconds);
    m_timers[id] = std::move(timer);
}

void CanvasWindow::killTimer(unsigned id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    StopInterval(it->second->key);
    Intervals().erase(it->second->key);
    m_timers.erase(it);
}

int CanvasWindow::OnFrame(double, void* data)
{
    auto* window = static_cast<CanvasWindow*>(data);
    window->m_framePending = false;
    if (window->m_created)
        window->m_view.OnDraw();
    return false;
}

void CanvasWindow::invalidate(bool erase)
{
    if (!m_created || m_framePending)
        return;
    if (erase)
        m_view.OnEraseBkgnd();
    m_framePending = true;
    emscripten_request_animation_frame(&CanvasWindow::OnFrame, this);
}

void CanvasWindow::redrawNow()
{
    if (!m_created)
        return;
    m_view.OnEraseBkgnd();
    m_view.OnDraw();
}

void CanvasWindow::setCursor(Cursor cursor)
{
    const char* css = cursor == Cursor::SizeAll ? "move" : "default";
    MAIN_THREAD_EM_ASM({ const canvas = document.querySelector(UTF8ToString($0));
                         if (canvas) canvas.style.cursor = UTF8ToString($1); },
                       m_selector.c_str(), css);
}

}  // namespace platform::web

// The page's intervals come back in here.
extern "C" EMSCRIPTEN_KEEPALIVE void platform_web_interval(int key)
{
    platform::web::CanvasWindow::OnInterval(key);
}

#include "platform/win32/Win32Window.h"

#include <exception>
#include <utility>

#include "platform/MessageBox.h"
#include "platform/WindowClass.h"
#include "platform/win32/Win32DeviceContext.h"
#include "platform/win32/WinApi.h"
#include "platform/win32/WindowProcedure.h"

namespace platform::win32 {

// The window procedure's way into Win32Window's private parts.
struct WindowMessages {
    static LRESULT handle(Win32Window& w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        View& view = w.m_view;
        switch (message) {
        case WM_CREATE: {
            int result = -1;
            ReportingErrors([&] { result = view.OnCreate(w.m_request); });
            return result == -1 ? -1 : 0;
        }
        case WM_DESTROY:
            if (w.m_attached) {
                ReportingErrors([&] { view.OnDestroy(); });
                w.m_attached = false;
                view.DetachWindow();
            }
            return 0;
        case WM_SIZE:
            ReportingErrors([&] {
                view.OnSize(static_cast<unsigned>(wParam), LOWORD(lParam), HIWORD(lParam));
            });
            return 0;
        case WM_ERASEBKGND: {
            bool erased = false;
            ReportingErrors([&] { erased = view.OnEraseBkgnd(); });
            if (erased)
                return 1;
            break;
        }
        case WM_PAINT: {
            // Validated before the view draws: a paint asked for while it draws (from the
            // error box's own message loop) is a new one.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            ++w.m_paintCount;
            ReportingErrors([&] { view.OnDraw(); });
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SETCURSOR: {
            // A top-level window's borders and caption are the frame's, not the view's.
            const unsigned hitTest = LOWORD(lParam);
            if (w.m_topLevel && hitTest != HTCLIENT)
                break;
            bool set = false;
            ReportingErrors([&] { set = view.OnSetCursor(hitTest, HIWORD(lParam)); });
            if (set)
                return TRUE;
            break;
        }
        case WM_TIMER:
            ReportingErrors([&] { view.OnTimer(static_cast<unsigned>(wParam)); });
            return 0;
        default:
            break;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == WM_NCCREATE) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            window = static_cast<Win32Window*>(cs->lpCreateParams);
            if (window) {
                SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
                window->m_hwnd = hwnd;
                window->m_attached = true;
                window->m_view.AttachWindow(window);
            }
        }
        if (!window)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        const LRESULT result = handle(*window, hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            window->m_hwnd = nullptr;
        }
        return result;
    }
};

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowMessages::procedure(hwnd, message, wParam, lParam);
}

Win32Window::Win32Window(View& view) : m_view(view) {}

Win32Window::~Win32Window() { destroy(); }

bool Win32Window::create(CreateStruct request, WindowHandle parent, const std::string& title)
{
    if (m_hwnd)
        return false;
    m_topLevel = parent == nullptr;
    if (m_topLevel) {
        // A window of its own: a caption and borders instead of a place in a parent, unless
        // the request asks for a bare pop-up.
        request.style &= ~static_cast<std::uint32_t>(WS_CHILD);
        if (!(request.style & WS_POPUP))
            request.style |= WS_OVERLAPPEDWINDOW;
    }
    if (!m_view.PreCreateWindow(request))
        return false;
    if (!GetClassInfo(request.className, nullptr))
        return false;
    m_request = request;

    const DWORD style = request.style & ~static_cast<DWORD>(WS_VISIBLE);
    RECT outer{0, 0, request.cx, request.cy};
    if (m_topLevel)
        AdjustWindowRect(&outer, style, FALSE);
    const int x = m_topLevel ? CW_USEDEFAULT : 0;
    const int y = m_topLevel ? CW_USEDEFAULT : 0;
    // The view hears OnCreate from WM_CREATE, then WM_SIZE with the client size, all inside
    // this call; -1 from OnCreate makes it fail after WM_DESTROY reached the view.
    const HWND hwnd = CreateWindowExA(0, request.className.c_str(), title.c_str(), style, x, y,
                                      outer.right - outer.left, outer.bottom - outer.top,
                                      parent, nullptr, GetModuleHandleA(nullptr), this);
    if (!hwnd) {
        if (m_attached) {
            m_attached = false;
            m_view.DetachWindow();
        }
        m_hwnd = nullptr;
        return false;
    }
    if (request.style & WS_VISIBLE)
        show();
    return true;
}

void Win32Window::destroy()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void Win32Window::show()
{
    if (!m_hwnd)
        return;
    ShowWindow(m_hwnd, SW_SHOWNORMAL);
    UpdateWindow(m_hwnd);
}

void Win32Window::resize(int width, int height)
{
    if (!m_hwnd)
        return;
    RECT outer{0, 0, width, height};
    if (m_topLevel)
        AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)), FALSE);
    SetWindowPos(m_hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::unique_ptr<DeviceContext> Win32Window::getDC()
{
    if (!m_hwnd)
        return nullptr;
    return std::make_unique<Win32DeviceContext>(m_hwnd);
}

void Win32Window::setTimer(unsigned id, unsigned milliseconds)
{
    if (m_hwnd)
        SetTimer(m_hwnd, id, milliseconds, nullptr);
}

void Win32Window::killTimer(unsigned id)
{
    if (m_hwnd)
        KillTimer(m_hwnd, id);
}

void Win32Window::invalidate(bool erase)
{
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, erase ? TRUE : FALSE);
}

void Win32Window::redrawNow()
{
    if (m_hwnd)
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Win32Window::setCursor(Cursor cursor)
{
    // Shared system cursors: loaded, never destroyed.
    ::SetCursor(LoadCursorA(nullptr, cursor == Cursor::SizeAll ? IDC_SIZEALL : IDC_ARROW));
}

int Win32Window::clientWidth() const
{
    RECT r{};
    return m_hwnd && GetClientRect(m_hwnd, &r) ? r.right - r.left : 0;
}

int Win32Window::clientHeight() const
{
    RECT r{};
    return m_hwnd && GetClientRect(m_hwnd, &r) ? r.bottom - r.top : 0;
}

namespace {

// A thread timer carries no data of its own: the window to close waits in a slot of its own.
HWND g_closing = nullptr;

// CALLBACK: the calling convention the system calls timers with (it matters on 32-bit x86).
void CALLBACK CloseNow(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (g_closing && IsWindow(g_closing))
        PostMessageA(g_closing, WM_CLOSE, 0, 0);
    g_closing = nullptr;
}

}  // namespace

void CloseAfter(const Win32Window& window, unsigned milliseconds)
{
    g_closing = window.handle();
    SetTimer(nullptr, 0, milliseconds, CloseNow);
}

void QuitMessageLoop(int code) { PostQuitMessage(code); }

bool PumpMessages()
{
    // Only what was waiting: a timer whose ticks take longer to handle than their period
    // always has the next one due, and would keep this loop going for ever.
    const DWORD start = GetTickCount();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits for it
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (static_cast<LONG>(msg.time - start) > 0)
            break;
    }
    return true;
}

int RunMessageLoop()
{
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace platform::win32

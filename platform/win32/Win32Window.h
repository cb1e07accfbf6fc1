#pragma once

#include <memory>
#include <string>

#include "platform/View.h"
#include "platform/Window.h"

struct HWND__;

// A view's window on the Windows calls themselves: the view's class, registered as a real
// window class, a real window whose messages reach the view's handlers, its own device
// context, SetTimer timers, RedrawWindow and InvalidateRect, the system's cursors.
//
//     MyView view;                               // declared before the window
//     platform::win32::Win32Window window(view);
//     if (!window.create(request, nullptr, "Title")) ...
//     window.show();
//     platform::win32::RunMessageLoop();         // or PumpMessages() in a test
namespace platform::win32 {

using WindowHandle = HWND__*;

class Win32Window final : public Window {
public:
    explicit Win32Window(View& view);
    ~Win32Window() override;  // destroys the window if it still exists
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // The view's PreCreateWindow (a ResourceException passes through), then the window of
    // the class it names: a child of `parent`, or a top-level window when `parent` is null
    // (with a caption and borders, unless request.style asks for a pop-up), whose client
    // area is request.cx by request.cy. The view hears
    // OnCreate, then OnSize with the client size. False when the view refuses, its class is
    // not registered, or OnCreate returns -1 (the view has then had OnDestroy).
    bool create(CreateStruct request, WindowHandle parent, const std::string& title);
    // DestroyWindow: the view's OnDestroy while the window still exists, then it is detached.
    void destroy();
    bool created() const { return m_hwnd != nullptr; }
    WindowHandle handle() const { return m_hwnd; }

    void show();
    // Resizes the client area (top-level) or the window (child); the view hears WM_SIZE.
    void resize(int width, int height);
    int clientWidth() const;
    int clientHeight() const;

    // How many WM_PAINTs reached the view's OnDraw.
    int paintCount() const { return m_paintCount; }

    // Window
    std::unique_ptr<DeviceContext> getDC() override;
    void setTimer(unsigned id, unsigned milliseconds) override;
    void killTimer(unsigned id) override;
    void invalidate(bool erase) override;
    void redrawNow() override;
    void setCursor(Cursor cursor) override;

private:
    friend struct WindowMessages;

    View& m_view;
    bool m_attached = false;  // from WM_NCCREATE until the view has had OnDestroy
    WindowHandle m_hwnd = nullptr;
    CreateStruct m_request;
    bool m_topLevel = false;
    int m_paintCount = 0;
};

// Closes the window (WM_CLOSE) once `milliseconds` have passed, if it still exists then.
void CloseAfter(const Win32Window& window, unsigned milliseconds);
// Ends the message loop with `code`.
void QuitMessageLoop(int code);

// Handles the messages that are waiting now, without blocking; false once WM_QUIT came.
bool PumpMessages();
// Runs the message loop until WM_QUIT and returns its exit code.
int RunMessageLoop();

}  // namespace platform::win32

#pragma once

#include "platform/CommandTarget.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

// The base of every view: a command target that lives in a backend's window. The backend
// creates the window and delivers its messages to these handlers; the defaults here are
// what a view does that handles nothing of its own.
namespace platform {

inline constexpr unsigned SIZE_RESTORED = 0;
inline constexpr unsigned SIZE_MINIMIZED = 1;

class View : public CommandTarget {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    ~View() override = default;

    // Before the window exists. Fills in the standard view class when the request names
    // none; false refuses the window.
    virtual bool PreCreateWindow(CreateStruct& cs);
    // The window exists and is attached. -1 abandons it.
    virtual int OnCreate(const CreateStruct& cs);
    // The window is about to go; still attached.
    virtual void OnDestroy();
    // True: the background counts as erased.
    virtual bool OnEraseBkgnd();
    virtual void OnSize(unsigned type, int cx, int cy);
    // True: the view set the cursor itself.
    virtual bool OnSetCursor(unsigned hitTest, unsigned message);
    virtual void OnTimer(unsigned id);
    // The paint: what the view shows.
    virtual void OnDraw() = 0;

    // The window the view lives in; null before creation and after destruction.
    Window* GetWindow() const { return m_window; }

    // For backends only: the window comes and goes with these.
    void AttachWindow(Window* window) { m_window = window; }
    void DetachWindow() { m_window = nullptr; }

private:
    Window* m_window = nullptr;
};

}  // namespace platform

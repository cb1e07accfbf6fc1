#pragma once

#include <memory>

#include "platform/Cursor.h"
#include "platform/DeviceContext.h"

// What a backend's window offers the view that lives in it.
namespace platform {

class Window {
public:
    virtual ~Window() = default;

    // The window's device context. The window owns its DC for its whole life, so every call
    // hands out the same surface; deleting the object releases it.
    virtual std::unique_ptr<DeviceContext> getDC() = 0;

    // Timers by id: setting an id that runs already re-arms it with the new period.
    // Each expiry reaches the view's OnTimer with the id.
    virtual void setTimer(unsigned id, unsigned milliseconds) = 0;
    virtual void killTimer(unsigned id) = 0;

    // Ask for a paint later; with erase, the view's OnEraseBkgnd is offered the background.
    virtual void invalidate(bool erase) = 0;
    // Invalidate, erase and paint now: the view's OnDraw has run when this returns
    // (unless the window cannot be drawn at all, hidden for instance).
    virtual void redrawNow() = 0;

    virtual void setCursor(Cursor cursor) = 0;

    // Device pixels per pixel of the window's own measure: 2 on a screen scaled to twice the
    // size. The sizes OnSize tells the view are in device pixels already; a view asks for what
    // it sizes in pixels itself (a font's height) in device pixels by this much. A window
    // system that does not scale leaves it at 1.
    virtual double pixelRatio() const { return 1.0; }
};

}  // namespace platform

// Kept apart: X11's headers define names that clash with Qt's and GoogleTest's.
#include "AppTestSupport.h"

#include <string_view>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace apptest {

bool SetKeyLock(const char* indicator, bool on)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    // Caps and Num Lock light up from locked modifiers, as their keys lock them; an
    // indicator with no modifier behind it is set directly.
    unsigned mask = 0;
    if (std::string_view(indicator) == "Caps Lock")
        mask = LockMask;
    else if (std::string_view(indicator) == "Num Lock")
        mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    Bool ok = True;
    if (mask)
        ok = XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    else
        ok = XkbSetNamedIndicator(display, XInternAtom(display, indicator, False), True,
                                  on ? True : False, False, nullptr);
    XSync(display, False);
    return ok;
}

}  // namespace apptest

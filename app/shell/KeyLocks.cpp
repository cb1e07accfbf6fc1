/*
 * Reads the lock-key lights from the X server through the XKB extension. The bit of each indicator
 * is looked up once per display and kept in a static; each query then fetches only the current
 * state. No value is returned when Qt is not running on X11, XKB is unavailable or the state
 * cannot be read.
 */
#include "app/shell/KeyLocks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace shell {

namespace {

Display* X11Display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The indicator's bit in the indicator state, looked up by its standard name; keymaps
// usually put Caps, Num and Scroll Lock at bits 0, 1 and 2, but they need not.
std::optional<unsigned> IndicatorMask(Display* display, const char* name)
{
    // True asks for an existing atom only, so an unknown name gives None instead of being created
    // on the server.
    const Atom atom = XInternAtom(display, name, True);
    int index = -1;
    if (atom == None || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) ||
        index < 0 || index >= 32)
        return std::nullopt;
    return 1u << index;
}

struct Masks {
    Display* display = nullptr;
    std::optional<unsigned> caps, num, scroll;
};

}  // namespace

std::optional<KeyLocks> QueryKeyLocks()
{
    Display* display = X11Display();
    if (!display)
        return std::nullopt;

    static Masks masks;
    if (masks.display != display) {
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
            return std::nullopt;
        // Stored only after XKB has answered, so a failed attempt is repeated on the next call.
        masks = {display, IndicatorMask(display, "Caps Lock"), IndicatorMask(display, "Num Lock"),
                 IndicatorMask(display, "Scroll Lock")};
    }

    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    // An indicator the keymap lacks has no mask and reads as off.
    auto on = [state](const std::optional<unsigned>& mask) { return mask && (state & *mask); };
    return KeyLocks{on(masks.caps), on(masks.num), on(masks.scroll)};
}

}  // namespace shell

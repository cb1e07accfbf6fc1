#include "app/shell/qt/KeyLocks.h"

#include <cstdlib>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace shell {

namespace {

QNativeInterface::QX11Application* X11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// The indicator's bit in the indicator state, looked up by its standard name; keymaps
// usually put Caps, Num and Scroll Lock at bits 0, 1 and 2, but they need not.
std::optional<unsigned> IndicatorMask(Display* display, const char* name)
{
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

// Scroll Lock as the user toggles it. Caps and Num Lock lock a modifier, and their lights
// follow; on most keymaps (the X server's default among them) the Scroll Lock key locks
// nothing and its light stays as it is, so the key's presses are counted here instead.
// XInput 2's raw key events reach this client whichever window has the focus: a lock
// key's toggle belongs to the whole keyboard, not to the window that saw the press.
class ScrollLockToggle : public QObject, public QAbstractNativeEventFilter {
public:
    // The count starts from the light as it is now. Null where the display has no
    // XInput 2 or no key that gives Scroll_Lock.
    static ScrollLockToggle* Start(QNativeInterface::QX11Application& x11, bool lightOn)
    {
        xcb_connection_t* connection = x11.connection();
        Display* display = x11.display();
        const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(connection, &xcb_input_id);
        const KeyCode key = XKeysymToKeycode(display, XK_Scroll_Lock);
        if (!xinput || !xinput->present || key == 0)
            return nullptr;

        // Raw events come only to the root window. Selected for the master devices only:
        // the toolkit keeps its own selection on the root window for all devices, and a
        // selection replaces the client's earlier one for the same devices.
        struct {
            xcb_input_event_mask_t header;
            uint32_t mask;
        } select{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_input_xi_select_events_checked(connection, DefaultRootWindow(display),
                                                           1, &select.header));
        if (error) {
            std::free(error);
            return nullptr;
        }
        auto* toggle = new ScrollLockToggle(xinput->major_opcode, key, lightOn);
        toggle->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installNativeEventFilter(toggle);
        return toggle;
    }

    bool On() const { return m_on; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
            return false;
        const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(message);
        if (raw->extension == m_opcode && raw->event_type == XCB_INPUT_RAW_KEY_PRESS &&
            raw->detail == m_key && !(raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT))
            m_on = !m_on;
        // Others may want to see the event too.
        return false;
    }

private:
    ScrollLockToggle(uint8_t opcode, KeyCode key, bool on) : m_opcode(opcode), m_key(key), m_on(on) {}

    uint8_t m_opcode;
    KeyCode m_key;
    bool m_on;
};

}  // namespace

std::optional<KeyLocks> QueryKeyLocks()
{
    QNativeInterface::QX11Application* x11 = X11();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;

    static Masks masks;
    if (masks.display != display) {
        int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
            return std::nullopt;
        masks = {display, IndicatorMask(display, "Caps Lock"), IndicatorMask(display, "Num Lock"),
                 IndicatorMask(display, "Scroll Lock")};
    }

    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    auto on = [state](const std::optional<unsigned>& mask) { return mask && (state & *mask); };

    // One count for the application's life, started the first time anyone asks; where
    // there can be none, the light is all there is to go by.
    static QPointer<QCoreApplication> countingFor;
    static QPointer<ScrollLockToggle> toggle;
    if (countingFor != QCoreApplication::instance()) {
        countingFor = QCoreApplication::instance();
        toggle = ScrollLockToggle::Start(*x11, on(masks.scroll));
    }
    return KeyLocks{on(masks.caps), on(masks.num), toggle ? toggle->On() : on(masks.scroll)};
}

}  // namespace shell

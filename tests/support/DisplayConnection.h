#pragma once

#include <string>

// A connection of the test's own to the X display, held for as long as the test process runs.
//
// Xvfb started without -noreset (as a bare `xvfb-run` starts it) resets when its last client
// leaves, and turns away whoever connects while it does so: a program under test, or Qt in
// the test itself, then dies with "could not connect to display". One client that stays for
// the whole run keeps the server from ever emptying while programs and tools such as xdotool
// come and go. Only the connecting needs care: when the previous test process has just left,
// the server may be resetting, and a connection it refuses is tried again.
namespace testsupport {

class DisplayConnection {
public:
    // Connects to the display named by DISPLAY, trying for up to `timeoutMs`; with DISPLAY
    // unset or empty there is nothing to connect to, and the object holds nothing.
    explicit DisplayConnection(int timeoutMs = 60000);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Whether a display was named and none would accept the connection in time.
    bool Failed() const { return m_failed; }
    // What went wrong, for the test's output.
    std::string Error() const;

private:
    void* m_display = nullptr;  // Xlib's Display, kept out of this header: Xlib's macros
                                // (None, Bool, Status...) clash with Qt and GoogleTest
    bool m_failed = false;
    std::string m_name;
    int m_timeoutMs;
};

}  // namespace testsupport

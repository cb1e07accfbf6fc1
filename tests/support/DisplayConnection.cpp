/*
 * Holds one X connection from constructor to destructor, retrying a refused connection until a
 * deadline, and words a timeout for the test's output.
 */
#include "DisplayConnection.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <X11/Xlib.h>

namespace testsupport {

DisplayConnection::DisplayConnection(int timeoutMs) : m_timeoutMs(timeoutMs)
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return;
    m_name = name;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!(m_display = XOpenDisplay(name))) {
        // Tested only after a refused attempt, so even a timeout of 0 tries once.
        if (std::chrono::steady_clock::now() >= deadline) {
            m_failed = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

DisplayConnection::~DisplayConnection()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

std::string DisplayConnection::Error() const
{
    if (!m_failed)
        return {};
    // Integer division drops the fraction: 60000 reads 60 s, 1500 reads 1 s.
    return "the display " + m_name + " accepted no connection within " +
           std::to_string(m_timeoutMs / 1000) + " s";
}

}  // namespace testsupport

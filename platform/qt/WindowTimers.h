#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QTimer;

// A window's timers, by the ids its view gives them. Each expiry is handed on as a posted
// event rather than from inside Qt's timer event: Qt does not fire a timer again while its
// own handler runs, and a view's tick may open a modal box whose loop must go on ticking.
// As with window timers elsewhere, ticks that the loop cannot deliver in time merge into one.
namespace platform::qt {

class WindowTimers {
public:
    using Tick = std::function<void(unsigned id)>;

    // Ticks are posted to owner and die with it.
    WindowTimers(QObject& owner, Tick tick);
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    // Starts the timer, or re-arms it with the new period; a tick still waiting from the
    // old period is dropped.
    void set(unsigned id, unsigned milliseconds);
    // A tick still waiting is dropped too; a missing id is no error.
    void kill(unsigned id);
    void killAll();

    bool running(unsigned id) const { return m_timers.contains(id); }
    std::size_t count() const { return m_timers.size(); }

private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::uint64_t arming = 0;  // which setting of the id a waiting tick belongs to
        bool tickWaiting = false;
    };

    void expired(unsigned id);
    void deliver(unsigned id, std::uint64_t arming);

    QObject& m_owner;
    Tick m_tick;
    std::map<unsigned, Entry> m_timers;
    std::uint64_t m_armings = 0;
};

}  // namespace platform::qt

/*
 * Runs numbered timers whose ticks are queued to the owner. A timeout goes to expired, which lets
 * one tick per timer wait at a time, and then to deliver, which calls the tick function only if
 * the timer still exists with the same arming.
 */
#include "platform/qt/WindowTimers.h"

#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace platform::qt {
namespace {

// The shortest and longest periods a window timer runs at; shorter ones would keep the loop
// busy with nothing but ticks.
constexpr unsigned kMinimumPeriod = 10;
// QTimer::start takes an int, which a larger value would not fit.
constexpr unsigned kMaximumPeriod = INT_MAX;

}  // namespace

WindowTimers::WindowTimers(QObject& owner, Tick tick) : m_owner(owner), m_tick(std::move(tick)) {}

WindowTimers::~WindowTimers() = default;

void WindowTimers::set(unsigned id, unsigned milliseconds)
{
    Entry& entry = m_timers[id];
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        entry.timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(entry.timer.get(), &QTimer::timeout, &m_owner, [this, id] { expired(id); });
    }
    // Setting a timer again voids its queued tick: one posted under arming 1 is dropped once the
    // entry holds 2.
    entry.arming = ++m_armings;
    entry.tickWaiting = false;
    entry.timer->start(static_cast<int>(std::clamp(milliseconds, kMinimumPeriod, kMaximumPeriod)));
}

void WindowTimers::kill(unsigned id) { m_timers.erase(id); }

void WindowTimers::killAll() { m_timers.clear(); }

void WindowTimers::expired(unsigned id)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end() || it->second.tickWaiting)
        return;
    it->second.tickWaiting = true;
    const std::uint64_t arming = it->second.arming;
    // Queueing lets the timeout signal finish first, so a handler that kills this timer does not
    // delete a QTimer that is still emitting.
    QMetaObject::invokeMethod(&m_owner, [this, id, arming] { deliver(id, arming); },
                              Qt::QueuedConnection);
}

void WindowTimers::deliver(unsigned id, std::uint64_t arming)
{
    const auto it = m_timers.find(id);
    if (it == m_timers.end() || it->second.arming != arming)
        return;
    // Cleared before the call, so a handler that runs its own event loop can still receive ticks.
    // The iterator is not used afterwards, as the handler may kill the timer.
    it->second.tickWaiting = false;
    m_tick(id);
}

}  // namespace platform::qt

#pragma once

#include <QEvent>

// A command waiting in the event queue for the frame it was posted to.
namespace shell {

class CommandEvent : public QEvent {
public:
    explicit CommandEvent(unsigned id) : QEvent(EventType()), m_id(id) {}
    unsigned Id() const { return m_id; }

    static QEvent::Type EventType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

private:
    unsigned m_id;
};

}  // namespace shell

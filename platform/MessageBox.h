#pragma once

#include <exception>
#include <functional>
#include <string>

// The application's message box. The backend decides how it is shown: a real modal box on
// screen, or a record for tests and tools that must never wait for a person.
namespace platform {

enum class MessageIcon { None, Exclamation, Error, Information, Question };
// The buttons a box offers. On a Yes/No box No is the default button and Escape's too: a
// reflex keeps what is there.
enum class MessageButtons { Ok, YesNo };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the box and returns the button that closed it. With no backend installed the text
// goes to standard error and the answer is IDOK, or IDNO to a Yes/No question.
int ShowMessageBox(const std::string& text, MessageIcon icon = MessageIcon::None,
                   MessageButtons buttons = MessageButtons::Ok);

// Runs one of a view's handlers the way a message loop runs a message handler: an exception
// that escapes it must not unwind through the window system's frames, so its message is shown
// in an error box instead.
template <class Handler>
void ReportingErrors(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), MessageIcon::Error);
    } catch (...) {
        ShowMessageBox("An unexpected error occurred.", MessageIcon::Error);
    }
}

using MessageBoxSink =
    std::function<int(const std::string& text, MessageIcon icon, MessageButtons buttons)>;
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);  // returns the previous one

// Installs a sink for its own life and puts back the one that was there before, so that a
// test or a tool leaves the process as it found it.
class ScopedMessageBoxSink {
public:
    explicit ScopedMessageBoxSink(MessageBoxSink sink) : m_previous(SetMessageBoxSink(std::move(sink))) {}
    ~ScopedMessageBoxSink() { SetMessageBoxSink(std::move(m_previous)); }
    ScopedMessageBoxSink(const ScopedMessageBoxSink&) = delete;
    ScopedMessageBoxSink& operator=(const ScopedMessageBoxSink&) = delete;

private:
    MessageBoxSink m_previous;
};

}  // namespace platform

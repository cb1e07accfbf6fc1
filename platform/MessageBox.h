#pragma once

#include <functional>
#include <string>

// The application's message box. The backend decides how it is shown: a real modal box on
// screen, or a record for tests and tools that must never wait for a person.
namespace platform {

enum class MessageIcon { None, Exclamation, Error, Information, Question };

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Shows the box and returns the button that closed it. With no backend installed the text
// goes to standard error and the answer is IDOK.
int ShowMessageBox(const std::string& text, MessageIcon icon = MessageIcon::None);

using MessageBoxSink = std::function<int(const std::string& text, MessageIcon icon)>;
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);  // returns the previous one

}  // namespace platform

#pragma once

#include <string>

#include <QString>
#include <QStringList>

// The Qt shell's text: names, titles and paths are QStrings.
namespace shell {

using Text = QString;
using TextList = QStringList;

// What starts a switch on the command line: only "-", since "/" starts a path.
inline constexpr const char* kSwitchStarts = "-";

inline bool IsEmpty(const Text& text)
{
    return text.isEmpty();
}

inline Text TextFromUtf8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

inline std::string Utf8(const Text& text)
{
    return text.toStdString();
}

}  // namespace shell

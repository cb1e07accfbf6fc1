#pragma once

#include <QString>

// The Qt shell's text: names, titles and paths are QStrings.
namespace shell {

using Text = QString;

inline bool IsEmpty(const Text& text)
{
    return text.isEmpty();
}

inline Text TextFromUtf8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace shell

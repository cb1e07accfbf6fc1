#pragma once

#include <string>
#include <vector>

#include "Text.h"

// The Win32 shell's text: names, titles and paths are the system's UTF-16 strings.
namespace shell {

using Text = std::wstring;
using TextList = std::vector<std::wstring>;

// What starts a switch on the command line: "/" or "-", as the system's programs take them.
inline constexpr const char* kSwitchStarts = "-/";

inline bool IsEmpty(const Text& text)
{
    return text.empty();
}

inline Text TextFromUtf8(const char* utf8)
{
    return Widen(utf8);
}

inline std::string Utf8(const Text& text)
{
    return Narrow(text);
}

}  // namespace shell

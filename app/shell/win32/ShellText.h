#pragma once

#include <string>

#include "Text.h"

// The Win32 shell's text: names, titles and paths are the system's UTF-16 strings.
namespace shell {

using Text = std::wstring;

inline bool IsEmpty(const Text& text)
{
    return text.empty();
}

inline Text TextFromUtf8(const char* utf8)
{
    return Widen(utf8);
}

}  // namespace shell
